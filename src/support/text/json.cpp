#include "support/text/json.h"

#include <json/json.h>

#include <climits>
#include <exception>
#include <memory>
#include <string>

#include "support/core/error_log.h"
#include "support/core/type_queries.h"
#include "support/values/var_utils.h"

namespace {

// A variant for an integer, of the narrowest of int32, uint32, int64 that holds it.
VAR* integer_variant(int64_t value) {
    if (value >= INT32_MIN && value <= INT32_MAX) return to__PZ3var__i(static_cast<int32_t>(value));
    if (value >= 0 && value <= UINT32_MAX) return to__PZ3var__j(static_cast<uint32_t>(value));
    return to__PZ3var__x(value);
}

// The variant of a scalar value; null for arrays and objects. Reads only through the accessor that
// matches the value's own type, so no conversion can throw.
VAR* scalar_variant(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue: return to__PZ3var__PZ6string(nullptr);
        case Json::intValue: return integer_variant(value.asLargestInt());
        case Json::uintValue: {
            uint64_t u = value.asLargestUInt();
            return u <= UINT32_MAX ? to__PZ3var__j(static_cast<uint32_t>(u)) : to__PZ3var__y(u);
        }
        case Json::realValue: return to__PZ3var__d(value.asDouble());
        case Json::booleanValue: return to__PZ3var__b(value.asBool());
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            value.getString(&begin, &end);
            string* s = begin ? string_from_std_string(std::string(begin, end)) : nullptr;
            VAR* v = to__PZ3var__PZ6string(s);
            string_release(s);
            return v;
        }
        default: return nullptr;
    }
}

void store(MAP** result, const std::string& path, VAR* v) {
    string* key = string_from_std_string(path);
    auto* slot = static_cast<VAR**>(str_ix_create__Pv__PPZ3mapiPZ6string(result, TYPE_VAR, key));
    string_release(key);
    var_release(*slot);  // a repeated path: the later value wins
    *slot = v;
}

// Depth is bounded by the parser's nesting limit.
void flatten(const Json::Value& value, const std::string& path, MAP** result) {
    if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            flatten(value[i], path + "[" + std::to_string(i) + "]", result);
    } else if (value.isObject()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::string name = it.name();
            flatten(*it, path.empty() ? name : path + "." + name, result);
        }
    } else {
        store(result, path, scalar_variant(value));
    }
}

}  // namespace

extern "C" {

MAP* json__PA_PZ3var__PZ6string(const string* text) {
    if (string_is_empty(text)) return nullptr;
    std::string utf8 = string_to_utf8(text);
    MAP* result = nullptr;
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        if (!reader->parse(utf8.data(), utf8.data() + utf8.size(), &root, &errors)) {
            log_printf(LOG_WARN, "failed to parse json str: %s", errors.c_str());
            return nullptr;
        }
        flatten(root, std::string(), &result);
    } catch (const std::exception& e) {
        // The parser throws when nesting exceeds its limit.
        log_printf(LOG_WARN, "failed to parse json str: %s", e.what());
        return nullptr;
    } catch (...) {
        return nullptr;
    }
    return result;
}

}  // extern "C"

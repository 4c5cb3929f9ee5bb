#include "support/text/json.h"

#include <json/json.h>

#include <exception>
#include <memory>
#include <string>

#include "support/core/error_log.h"
#include "support/core/gc_growth_scope.h"
#include "support/core/type_queries.h"
#include "support/text/json_direct_reader.h"
#include "support/text/json_flat_map.h"

namespace {

// The variant of a scalar value; null for arrays and objects. Reads only through the accessor that
// matches the value's own type, so no conversion can throw.
VAR* scalar_variant(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue: return to__PZ3var__PZ6string(nullptr);
        case Json::intValue: return json_integer_variant(value.asLargestInt());
        case Json::uintValue: return json_unsigned_variant(value.asLargestUInt());
        case Json::realValue: return to__PZ3var__d(value.asDouble());
        case Json::booleanValue: return to__PZ3var__b(value.asBool());
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            value.getString(&begin, &end);
            string* s = begin ? string_from_std_string(std::string(begin, end)) : nullptr;
            return var_holding__PZ3var__iPv(TYPE_STRING, s);
        }
        default: return nullptr;
    }
}

// The reader: jsoncpp's strict mode (no comments, no trailing commas, nothing after the value, no
// single quotes, no special floats, nesting limited to 1000), except that any value may stand at the
// root (a bare number is a document) and a repeated member name is no error (the later value wins).
std::unique_ptr<Json::CharReader> strict_reader() {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["strictRoot"] = false;
    builder["rejectDupKeys"] = false;
    builder["collectComments"] = false;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether [begin, end) is a number by JSON's grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool json_number(const char* begin, const char* end) {
    const char* p = begin;
    if (p < end && *p == '-') ++p;
    if (p == end || !is_digit(*p)) return false;
    if (*p++ == '0') {
        if (p < end && is_digit(*p)) return false;  // no leading zero
    } else {
        while (p < end && is_digit(*p)) ++p;
    }
    if (p < end && *p == '.') {
        if (++p == end || !is_digit(*p)) return false;
        while (p < end && is_digit(*p)) ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        if (++p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !is_digit(*p)) return false;
        while (p < end && is_digit(*p)) ++p;
    }
    return p == end;
}

// jsoncpp's form of an error: "* Line L, Column C" and the message on the next line.
std::string error_at(const std::string& text, size_t offset, const std::string& message) {
    int line = 1;
    size_t line_start = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    return "* Line " + std::to_string(line) + ", Column " + std::to_string(offset - line_start + 1) + "\n  " +
           message + "\n";
}

// What the strict reader still lets through in a text it parsed: a raw control character (below
// U+0020) inside a string or a member name, and numbers outside JSON's grammar ("-", "+1", "012",
// "1." read as numbers). False with the error of the first such place.
bool lexically_valid(const std::string& text, std::string* error) {
    const char* data = text.data();
    size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char c = data[i];
        if (c == '"') {
            for (++i; i < n && data[i] != '"'; ++i) {
                if (data[i] == '\\') {
                    ++i;  // the escape itself was checked by the reader
                } else if (static_cast<unsigned char>(data[i]) < 0x20) {
                    *error = error_at(text, i, "Control character in a string: it must be escaped.");
                    return false;
                }
            }
        } else if (c == '-' || c == '+' || is_digit(c)) {
            size_t end = i;
            while (end < n && (is_digit(data[end]) || data[end] == '-' || data[end] == '+' || data[end] == '.' ||
                               data[end] == 'e' || data[end] == 'E'))
                ++end;
            if (!json_number(data + i, data + end)) {
                *error = error_at(text, i, "'" + text.substr(i, end - i) + "' is not a number.");
                return false;
            }
            i = end - 1;
        }
    }
    return true;
}

// Flattens a parsed document into one map (inside the caller's growth scope).
class Flattener {
public:
    MAP* run(const Json::Value& root) {
        walk(root);
        return map_.result();
    }

private:
    // Depth is bounded by the reader's nesting limit.
    void walk(const Json::Value& value) {
        size_t length = map_.path_length();
        if (value.isArray()) {
            for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
                map_.append_index(i);
                walk(value[i]);
                map_.cut_path(length);
            }
        } else if (value.isObject()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                const char* end = nullptr;
                const char* name = it.memberName(&end);
                map_.append_member(name, static_cast<size_t>(end - name));
                walk(*it);
                map_.cut_path(length);
            }
        } else {
            map_.store(scalar_variant(value));
        }
    }

    JsonFlatMap map_;
};

MAP* refuse(const std::string& errors) {
    log_printf(LOG_WARN, "failed to parse json str: %s", errors.c_str());
    return nullptr;
}

}  // namespace

MAP* json_read_parsed(const std::string& utf8) {
    try {
        Json::Value root;
        std::string errors;
        if (!strict_reader()->parse(utf8.data(), utf8.data() + utf8.size(), &root, &errors)) return refuse(errors);
        if (!lexically_valid(utf8, &errors)) return refuse(errors);
        GcGrowthScope growth;
        return Flattener().run(root);
    } catch (const std::exception& e) {
        // The parser throws when nesting exceeds its limit.
        return refuse(e.what());
    } catch (...) {
        return nullptr;
    }
}

extern "C" {

MAP* json__PA_PZ3var__PZ6string(const string* text) {
    // An empty text is no JSON document either.
    if (string_is_empty(text)) return refuse("* Line 1, Column 1\n  Syntax error: value, object or array expected.\n");
    MAP* read = nullptr;
    {
        // Every key and variant of the result is a fresh block that the result keeps. The text is
        // read where it is: a UTF-8 copy is made only for the full reader.
        GcGrowthScope growth;
        if (json_read_direct(text->data(), text->size(), &read)) return read;
    }
    return json_read_parsed(string_to_utf8(text));
}

}  // extern "C"

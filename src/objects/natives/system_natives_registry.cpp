// Registry paths, value texts and the registry natives.
#include "objects/natives/system_natives_registry.h"

#include <string>

#include "platform/system/registry_store.h"
#include "support/core/error_log.h"
#include "support/core/type_queries.h"

namespace {

// For "HKEY_CURRENT_USER\Software\Example\Volume" the key is "HKEY_CURRENT_USER\Software\Example"
// and the name is "Volume".
struct RegistryPath {
    std::u16string key;   // root and sub-key, without the separator before the value name
    std::u16string name;  // the value name
};

// Splits a path; false (with the warning) for fewer than two backslashes or an unknown root.
bool split_path(const string* path, RegistryPath* out) {
    std::u16string text = string_to_wstring(path);
    size_t first = text.find(u'\\');
    size_t last = text.rfind(u'\\');
    // With a single backslash both searches find the same place, so root and value name would have
    // no sub-key between them.
    if (first == std::u16string::npos || first == last) {
        log_wprintf(LOG_WARN, u"Invalid registry key '%ls'.", text.c_str());
        return false;
    }
    if (!registry_root_is_valid(text.substr(0, first))) {
        log_wprintf(LOG_WARN, u"Invalid registry key '%ls'", text.c_str());
        return false;
    }
    // A path that ends in a backslash passes and leaves the name empty. Out is filled only on
    // success.
    out->key = text.substr(0, last);
    out->name = text.substr(last + 1);
    return true;
}

bool write_value(const string* path, const RegistryValue& value) {
    RegistryPath p;
    return split_path(path, &p) && registry_store_write(p.key, p.name, value);
}

// Puts the pointer itself into the element, without a copy and without releasing what was there,
// so each index is to be stored once.
void store_string(MAP** array, int32_t index, string* s) {
    *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(array, TYPE_STRING, index)) = s;
}

}  // namespace

extern "C" {

bool registry_write__b__PZ6stringPZ6string(const string* path, const string* text) {
    RegistryValue value;
    value.type = REGISTRY_STRING;
    value.text = string_to_wstring(text);
    return write_value(path, value);
}

bool registry_write__b__PZ6stringi(const string* path, int32_t number) {
    RegistryValue value;
    value.type = REGISTRY_NUMBER32;
    // Negative numbers keep their 32 bits: -1 is stored as 4294967295, and registry_read casts it
    // back to -1.
    value.number = static_cast<uint32_t>(number);
    return write_value(path, value);
}

string* registry_read__PZ6string__PZ6string(const string* path) {
    RegistryPath p;
    RegistryValue value;
    if (!split_path(path, &p) || !registry_store_read(p.key, p.name, &value)) return nullptr;
    switch (value.type) {
    case REGISTRY_STRING:
    case REGISTRY_EXPAND_STRING: return string_from_wstring(value.text);
    case REGISTRY_NUMBER32: return string_from_std_string(std::to_string(static_cast<int32_t>(value.number)));
    case REGISTRY_NUMBER64: return string_from_std_string(std::to_string(static_cast<int64_t>(value.number)));
    case REGISTRY_MULTI_STRING: {
        std::u16string joined;
        // The line feed goes before every text but the first, so "a" and "b" give "a\nb" with none
        // at the end.
        for (size_t i = 0; i < value.texts.size(); ++i) joined += (i ? u"\n" : u"") + value.texts[i];
        return string_from_wstring(joined);
    }
    default: {
        std::u16string text = string_to_wstring(path);
        log_wprintf(LOG_WARN, u"Unsupported type for registry key '%ls'", text.c_str());
        return nullptr;
    }
    }
}

// The value name is split off and ignored, so listing Software takes
// "HKEY_CURRENT_USER\Software\"; without the last backslash the path is refused.
MAP* registry_enum__PA_PZ6string__PZ6string(const string* path) {
    RegistryPath p;
    std::vector<std::u16string> sub_keys, names;
    if (!split_path(path, &p) || !registry_store_enumerate(p.key, &sub_keys, &names)) return nullptr;
    MAP* result = nullptr;
    // One index runs through both loops: two sub-keys take 0 and 1, and the first value name takes
    // 2. With nothing to store, result stays null.
    int32_t index = 0;
    for (const std::u16string& k : sub_keys) store_string(&result, index++, string_from_wstring(k + u"\\"));
    for (const std::u16string& n : names) store_string(&result, index++, string_from_wstring(n));
    return result;
}

}  // extern "C"

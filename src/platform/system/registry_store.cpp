// The registry store: key paths, the text form of the file, and the three transactions.
#include "platform/system/registry_store.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "support/text/path_text.h"
#include "platform/system/registry_file.h"
#include "support/core/text_codecs.h"

namespace {

// ---- Key paths ----

// The components of a key path split at backslashes, empty components dropped; empty when the
// root is not valid.
std::vector<std::u16string> key_components(const std::u16string& key) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find(u'\\', start);
        if (end == std::u16string::npos) end = key.size();
        if (end > start) parts.push_back(key.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || !registry_root_is_valid(parts[0])) parts.clear();
    return parts;
}

std::u16string join_components(const std::vector<std::u16string>& parts, size_t count) {
    std::u16string path;
    for (size_t i = 0; i < count; ++i) {
        if (i) path += u'\\';
        path += parts[i];
    }
    return path;
}

// ---- Text form ----

void append_escaped(std::string& out, const std::u16string& text, const char* delimiters) {
    static const char kHex[] = "0123456789ABCDEF";
    for (char c : wide_to_utf8_string(text)) {
        unsigned char u = static_cast<unsigned char>(c);
        bool special = c == '%' || c == '\n' || c == '\r' || c == '\0';
        for (const char* d = delimiters; *d && !special; ++d) special = c == *d;
        if (special) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The text of an escaped field; false for a broken escape.
bool unescape(const std::string& field, std::u16string* text) {
    std::string bytes;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            bytes += field[i];
            continue;
        }
        int hi = i + 1 < field.size() ? hex_value(field[i + 1]) : -1;
        int lo = i + 2 < field.size() ? hex_value(field[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    *text = utf8_string_to_wide(bytes);
    return true;
}

struct TypeWord {
    uint32_t type;
    const char* word;
};
constexpr TypeWord kTypeWords[] = {
    {REGISTRY_STRING, "sz"},          {REGISTRY_EXPAND_STRING, "expand_sz"}, {REGISTRY_BINARY, "binary"},
    {REGISTRY_NUMBER32, "dword"},     {REGISTRY_MULTI_STRING, "multi_sz"},   {REGISTRY_NUMBER64, "qword"},
};

const char* type_word(uint32_t type) {
    for (const TypeWord& t : kTypeWords)
        if (t.type == type) return t.word;
    return nullptr;
}

void append_value(std::string& out, const RegistryValue& value) {
    static const char kHex[] = "0123456789abcdef";
    switch (value.type) {
    case REGISTRY_STRING:
    case REGISTRY_EXPAND_STRING: append_escaped(out, value.text, ""); break;
    case REGISTRY_NUMBER32: out += std::to_string(static_cast<uint32_t>(value.number)); break;
    case REGISTRY_NUMBER64: out += std::to_string(value.number); break;
    case REGISTRY_MULTI_STRING:
        for (size_t i = 0; i < value.texts.size(); ++i) {
            if (i) out += ',';
            append_escaped(out, value.texts[i], ",");
        }
        break;
    case REGISTRY_BINARY:
        for (unsigned char b : value.bytes) {
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
        break;
    default: assert(false && "values of unknown type are never stored");
    }
}

bool parse_unsigned(const std::string& data, uint64_t limit, uint64_t* number) {
    if (data.empty() || data.size() > 20) return false;
    for (char c : data)
        if (c < '0' || c > '9') return false;
    errno = 0;
    unsigned long long v = std::strtoull(data.c_str(), nullptr, 10);
    if (errno != 0 || v > limit) return false;
    *number = v;
    return true;
}

bool parse_value(const std::string& word, const std::string& data, RegistryValue* value) {
    value->type = 0;
    for (const TypeWord& t : kTypeWords)
        if (word == t.word) value->type = t.type;
    switch (value->type) {
    case REGISTRY_STRING:
    case REGISTRY_EXPAND_STRING: return unescape(data, &value->text);
    case REGISTRY_NUMBER32: return parse_unsigned(data, 0xFFFFFFFFull, &value->number);
    case REGISTRY_NUMBER64: return parse_unsigned(data, ~0ull, &value->number);
    case REGISTRY_MULTI_STRING: {
        size_t start = 0;
        while (start < data.size()) {
            size_t end = data.find(',', start);
            if (end == std::string::npos) end = data.size();
            std::u16string text;
            if (!unescape(data.substr(start, end - start), &text)) return false;
            value->texts.push_back(text);
            start = end + 1;
        }
        return true;
    }
    case REGISTRY_BINARY:
        if (data.size() % 2) return false;
        for (size_t i = 0; i < data.size(); i += 2) {
            int hi = hex_value(data[i]), lo = hex_value(data[i + 1]);
            if (hi < 0 || lo < 0) return false;
            value->bytes += static_cast<char>(hi * 16 + lo);
        }
        return true;
    default: return false;
    }
}

// ---- The store in memory ----

// Keys by their lower-cased path, so that sorted order is caseless and sub-keys follow their key.
class Store {
public:
    void add(const std::vector<RegistryKeyEntry>& keys) {
        for (const RegistryKeyEntry& k : keys) {
            std::vector<std::u16string> parts = key_components(k.path);
            if (parts.empty()) continue;
            RegistryKeyEntry& entry = make_key(parts);
            for (auto& [name, value] : k.values) put(entry, name, value);
        }
    }

    std::vector<RegistryKeyEntry> entries() const {
        std::vector<RegistryKeyEntry> out;
        for (auto& [lower, entry] : keys_) out.push_back(entry);
        return out;
    }

    RegistryKeyEntry* find(const std::vector<std::u16string>& parts) {
        auto it = keys_.find(wstring_to_lower(join_components(parts, parts.size())));
        return it == keys_.end() ? nullptr : &it->second;
    }

    // The key and every ancestor, made when missing.
    RegistryKeyEntry& make_key(const std::vector<std::u16string>& parts) {
        RegistryKeyEntry* entry = nullptr;
        for (size_t n = 1; n <= parts.size(); ++n) {
            std::u16string path = join_components(parts, n);
            auto [it, added] = keys_.try_emplace(wstring_to_lower(path));
            if (added) it->second.path = path;
            entry = &it->second;
        }
        return *entry;
    }

    static void put(RegistryKeyEntry& entry, const std::u16string& name, const RegistryValue& value) {
        std::u16string lower = wstring_to_lower(name);
        for (auto& [n, v] : entry.values) {
            if (wstring_to_lower(n) == lower) {
                v = value;
                return;
            }
        }
        entry.values.emplace_back(name, value);
    }

    // The last components of the direct sub-keys of the key.
    std::vector<std::u16string> sub_keys(const std::vector<std::u16string>& parts) const {
        std::u16string prefix = wstring_to_lower(join_components(parts, parts.size())) + u"\\";
        std::vector<std::u16string> names;
        for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.rfind(prefix, 0) == 0; ++it)
            if (it->first.find(u'\\', prefix.size()) == std::u16string::npos)
                names.push_back(it->second.path.substr(prefix.size()));
        return names;
    }

private:
    std::map<std::u16string, RegistryKeyEntry> keys_;
};

// Reads the store in the transaction. A missing file starts as the seed, written at once so that
// the seed is in place from the first use on. False when the file cannot be read.
bool load(RegistryFileTransaction& file, Store* store) {
    std::string text;
    bool exists = false;
    if (!file.read(&text, &exists)) return false;
    if (exists) {
        store->add(registry_store_parse(text));
        return true;
    }
    std::vector<RegistryKeyEntry> seed;
    for (RegistrySeed& value : registry_seed_values()) seed.push_back({value.key, {{value.name, value.value}}});
    store->add(seed);
    file.write(registry_store_format(store->entries()));
    return true;
}

// Reads the store (in a transaction of its own) and finds the key in it; null when the path has no
// valid root, the file cannot be read or the key is missing.
const RegistryKeyEntry* load_key(const std::u16string& key, Store* store) {
    std::vector<std::u16string> parts = key_components(key);
    if (parts.empty()) return nullptr;
    RegistryFileTransaction file;
    if (!load(file, store)) return nullptr;
    return store->find(parts);
}

}  // namespace

bool registry_root_is_valid(const std::u16string& root) {
    return root == u"HKEY_CLASSES_ROOT" || root == u"HKEY_CURRENT_USER" || root == u"HKEY_LOCAL_MACHINE" ||
           root == u"HKEY_USERS" || root == u"HKEY_CURRENT_CONFIG";
}

std::vector<RegistrySeed> registry_seed_values() {
    RegistryValue complete;
    complete.text = u"IMAGE_STATE_COMPLETE";
    RegistryValue install;
    install.text = program_folder();
    return {
        {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup\\State", u"ImageState", complete},
        {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vosk\\Music", u"InstallPath", install},
    };
}

std::string registry_store_format(const std::vector<RegistryKeyEntry>& keys) {
    std::string out;
    for (const RegistryKeyEntry& key : keys) {
        out += '[';
        append_escaped(out, key.path, "]");
        out += "]\n";
        for (auto& [name, value] : key.values) {
            const char* word = type_word(value.type);
            if (!word) continue;
            append_escaped(out, name, "=[#");
            out += '=';
            out += word;
            out += ':';
            append_value(out, value);
            out += '\n';
        }
    }
    return out;
}

std::vector<RegistryKeyEntry> registry_store_parse(const std::string& text) {
    std::vector<RegistryKeyEntry> keys;
    bool in_key = false;  // false while the last header was malformed: its values are dropped too
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            std::u16string path;
            in_key = line.back() == ']' && unescape(line.substr(1, line.size() - 2), &path) &&
                     !key_components(path).empty();
            if (in_key) keys.push_back({path, {}});
            continue;
        }
        size_t equals = line.find('=');
        size_t colon = equals == std::string::npos ? equals : line.find(':', equals);
        if (!in_key || colon == std::string::npos) continue;
        std::u16string name;
        RegistryValue value;
        if (unescape(line.substr(0, equals), &name) &&
            parse_value(line.substr(equals + 1, colon - equals - 1), line.substr(colon + 1), &value))
            keys.back().values.emplace_back(name, value);
    }
    return keys;
}

bool registry_store_write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) {
    std::vector<std::u16string> parts = key_components(key);
    if (parts.empty() || !type_word(value.type)) return false;
    RegistryFileTransaction file;
    Store store;
    if (!load(file, &store)) return false;
    Store::put(store.make_key(parts), name, value);
    return file.write(registry_store_format(store.entries()));
}

bool registry_store_read(const std::u16string& key, const std::u16string& name, RegistryValue* value) {
    Store store;
    const RegistryKeyEntry* entry = load_key(key, &store);
    if (!entry) return false;
    std::u16string lower = wstring_to_lower(name);
    for (auto& [n, v] : entry->values) {
        if (wstring_to_lower(n) == lower) {
            *value = v;
            return true;
        }
    }
    return false;
}

bool registry_store_enumerate(const std::u16string& key, std::vector<std::u16string>* sub_keys,
                              std::vector<std::u16string>* value_names) {
    Store store;
    const RegistryKeyEntry* entry = load_key(key, &store);
    if (!entry) return false;
    *sub_keys = store.sub_keys(key_components(key));
    value_names->clear();
    for (auto& [n, v] : entry->values) value_names->push_back(n);
    return true;
}

// The system registry of this platform: keys and typed values in a file of the user's own.
//
// A key is named by its full path: one of the five root names, then the sub-keys, separated by
// backslashes ("HKEY_CURRENT_USER\Software\Example"). Names of keys and values are compared
// without regard to ASCII case and keep the case they were first written with. A value has one of
// the registry's types (string, expandable string, binary, 32-bit and 64-bit number, multi-string).
//
// Invariants:
// - Every key of the file has all its ancestor keys in the file, so enumerating a key lists each
//   sub-key that has keys or values below it.
// - Each operation is one transaction: it holds the file's lock across reading, changing and
//   writing the whole file, and the file is replaced atomically, so processes sharing the file never
//   see a half-written store and never lose each other's writes.
// - The first operation that finds no file creates it with the values the programs rely on
//   (registry_seed_values); a file that exists is never seeded again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The value types, numbered as the system numbers them.
enum RegistryType : uint32_t {
    REGISTRY_STRING = 1,
    REGISTRY_EXPAND_STRING = 2,
    REGISTRY_BINARY = 3,
    REGISTRY_NUMBER32 = 4,
    REGISTRY_MULTI_STRING = 7,
    REGISTRY_NUMBER64 = 11,
};

struct RegistryValue {
    uint32_t type = REGISTRY_STRING;
    std::u16string text;                // string and expandable string
    std::vector<std::u16string> texts;  // multi-string: the strings in order, none empty
    uint64_t number = 0;                // 32-bit (low word) and 64-bit numbers
    std::string bytes;                  // binary
};

// One value of the seed: key path, value name, value.
struct RegistrySeed {
    std::u16string key;
    std::u16string name;
    RegistryValue value;
};

// True for "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS" and
// "HKEY_CURRENT_CONFIG", exact case.
bool registry_root_is_valid(const std::u16string& root);

// Creates the key (and its ancestors) when missing and stores the value under the name, replacing
// a value of that name. False when the key path has no valid root or the file cannot be written.
bool registry_store_write(const std::u16string& key, const std::u16string& name, const RegistryValue& value);

// The value of that name under the key; false when the root is invalid, the key or the value is
// missing, or the file cannot be read.
bool registry_store_read(const std::u16string& key, const std::u16string& name, RegistryValue* value);

// The names of the key's direct sub-keys (sorted without regard to case) and of its values (in the
// order they were first written). False when the root is invalid, the key is missing or the file
// cannot be read.
bool registry_store_enumerate(const std::u16string& key, std::vector<std::u16string>* sub_keys,
                              std::vector<std::u16string>* value_names);

// The values a new store starts with: the finished set-up state of the system and the programs'
// install folder (ending with '/').
std::vector<RegistrySeed> registry_seed_values();

// The text form of a store and its reading, exposed for the tests of the format. Lines are
// "[key]" headers followed by "name=type:data" lines; '%', line ends, NUL and the characters that
// delimit a field are written as %XX. Malformed lines are skipped when reading.
struct RegistryKeyEntry {
    std::u16string path;
    std::vector<std::pair<std::u16string, RegistryValue>> values;
};
std::string registry_store_format(const std::vector<RegistryKeyEntry>& keys);
std::vector<RegistryKeyEntry> registry_store_parse(const std::string& text);

#include "support/text/json_flat_map.h"

#include <climits>

#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"

VAR* json_integer_variant(int64_t value) {
    if (value >= INT32_MIN && value <= INT32_MAX) return to__PZ3var__i(static_cast<int32_t>(value));
    if (value >= 0 && value <= UINT32_MAX) return to__PZ3var__j(static_cast<uint32_t>(value));
    return to__PZ3var__x(value);
}

VAR* json_unsigned_variant(uint64_t value) {
    return value <= UINT32_MAX ? to__PZ3var__j(static_cast<uint32_t>(value)) : to__PZ3var__y(value);
}

void JsonFlatMap::append_index(uint32_t i) {
    char16_t digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + i % 10);
        i /= 10;
    } while (i);
    path_ += u'[';
    while (count) path_ += digits[--count];
    path_ += u']';
}

void JsonFlatMap::append_member(const char* name, size_t length) {
    if (!path_.empty()) path_ += u'.';
    // Plain ASCII (nearly every name) widens unit for unit, without a decoding pass.
    size_t ascii = 0;
    while (ascii < length && static_cast<unsigned char>(name[ascii]) < 0x80) ++ascii;
    if (ascii == length)
        path_.append(name, name + length);
    else
        path_ += utf8_string_to_wide(std::string(name, length));
}

void JsonFlatMap::append_member(const char16_t* name, size_t length) {
    if (!path_.empty()) path_ += u'.';
    path_.append(name, length);
}

void JsonFlatMap::store(VAR* v) {
    MAP* m = map_ensure(&result_, TYPE_VAR);
    StrSlotMap& tree = *m->str_map;
    string* key = string_from_wstring(path_);
    // The entry stored last is nearly always the new key's neighbour in the tree's order (the next
    // member of the same object, the next index of the same array), where a hinted insertion costs two
    // comparisons instead of a search from the root; elsewhere the hint falls back to the search.
    size_t size = tree.size();
    auto entry = tree.try_emplace(last_ ? *last_ : tree.end(), key, 0);
    if (tree.size() == size) {
        string_release(key);
        var_release(reinterpret_cast<VAR*>(entry->second));
    }
    entry->second = reinterpret_cast<intptr_t>(v);
    last_ = entry;
}

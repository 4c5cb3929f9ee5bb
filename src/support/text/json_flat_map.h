// The result map of the JSON reader under construction: the path of the value being read, kept in one
// buffer for the whole document, and the store of each scalar's variant under that path.
//
// Every key and variant is a fresh block that the result keeps, so the builder is used inside a
// GcGrowthScope: the heap grows for them rather than collecting on every block, each collection
// marking the growing result again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "support/values/map_support.h"
#include "support/values/var_utils.h"

// A variant for an integer, of the narrowest of int32, uint32, int64 that holds it.
VAR* json_integer_variant(int64_t value);
// A variant for an unsigned integer above int64's range (uint32 when it fits, for callers that hold
// any unsigned value).
VAR* json_unsigned_variant(uint64_t value);

class JsonFlatMap {
public:
    size_t path_length() const { return path_.size(); }
    void cut_path(size_t length) { path_.resize(length); }

    // "[i]" for an element of an array.
    void append_index(uint32_t i);

    // "." and the member's name (UTF-8) for a member of an object; the name alone at the root.
    void append_member(const char* name, size_t length);
    // The same with the name in UTF-16.
    void append_member(const char16_t* name, size_t length);

    // The variant under the current path, as a creating access by string key stores it (the map
    // owns the key; null for the empty path); a repeated path: the later value wins.
    void store(VAR* v);

    // The map built so far (null while nothing was stored).
    MAP* result() const { return result_; }

private:
    std::u16string path_;
    MAP* result_ = nullptr;
    // The entry stored last, where the next one is looked for first.
    std::optional<StrSlotMap::iterator> last_;
};

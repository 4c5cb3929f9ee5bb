// The script language's `map`: one associative container with integer keys and string keys kept
// apart; an array is a map used with 32-bit integer keys only.
//
// A map value is a pointer to a MAP record; null is the empty map. A variable holds null until the
// first creating access makes the record. Every element is an 8-byte slot, zero when its entry is
// created; compiled code stores and loads the element at its own width from the slot's first byte.
// A slot's address stays valid while its entry exists (tree nodes never move); clear ends it.
// In a value-element map (element type: pointer to a fixed-size array) every entry's slot holds the
// address of its own collected block of element_size bytes.
// Maps carry no lock: a map belongs to the thread that runs the script owning it.
#pragma once

#include <cstdint>

#include "support/core/gc_containers.h"
#include "support/values/string_utils.h"

// Integer keys in ascending signed order.
struct I64_LT {
    bool operator()(int64_t a, int64_t b) const { return a < b; }
};

// String keys in ordinal order: every empty key (null or length 0) is equal and comes first; other
// keys compare unit by unit as unsigned 16-bit values, a proper prefix first. No case folding.
struct KSTR_LT {
    bool operator()(const string* a, const string* b) const;
};

using IntSlotMap = GcMap<int32_t, int64_t, I64_LT>;
// The keys belong to the map: copied when an entry is made, never changed nor given back, so one
// key string may serve several maps whose builder keeps it unchanged (the rows of a query).
using StrSlotMap = GcMap<string*, int64_t, KSTR_LT>;

// The map record, a scanned collected block. Both trees are collected blocks too, as are their nodes:
// no finaliser, the collector reclaims a dropped map whole at its next collection.
struct MAP {
    int32_t element_type;    // the element type id given by the creating access
    uint8_t value_elements;  // 1 when every entry owns a block of element_size bytes
    int32_t element_size;    // 0 unless value_elements
    IntSlotMap* int_map;
    StrSlotMap* str_map;
    // The integer entry last reached, or a null node: an array is mostly walked index by index, so
    // the next access is this entry or a neighbour, found without a search from the root. Entries
    // are only taken out by clear, which forgets it.
    IntSlotMap::iterator int_finger;
};

// Creates the record when *variable is null (element type, the value-element test through the
// current layer's registry, two empty trees) and returns the map. A null variable gives null.
MAP* map_ensure(MAP** variable, int32_t element_type);

// The shared slot a plain read of a missing key answers with (zeroed by every such read).
int64_t* map_scratch_slot();

extern "C" {
// Creating access: the entry is made (slot 0, or a fresh block in a value-element map) when missing;
// returns its slot. A string key is copied; null and empty keys name the same entry.
void* i32_ix_create__Pv__PPZ3mapii(MAP** variable, int32_t element_type, int32_t key);
void* str_ix_create__Pv__PPZ3mapiPZ6string(MAP** variable, int32_t element_type, const string* key);
// Reading access: the entry's slot when present; for a missing key (or a null map) the zeroed
// scratch slot, except in a value-element map, where the entry is created as by the creating access.
void* i32_ix__Pv__PPZ3mapii(MAP** variable, int32_t element_type, int32_t key);
void* str_ix__Pv__PPZ3mapiPZ6string(MAP** variable, int32_t element_type, const string* key);
// Number of integer entries plus string entries; 0 for null.
int32_t length__i__PZ3map(const MAP* m);
// Removes every entry (the record and its element type stay); null does nothing.
void clear__v__PZ3map(MAP* m);
// A new array of strings: the integer keys in ascending order as decimal text, then copies of the
// string keys in KSTR_LT order. Null for a null or empty map.
MAP* keys__PZ3map__PZ3map(const MAP* m);
// A new array of strings with each element's text, in the order of keys: a string element is copied
// (an empty one gives a null entry); bool, integer and datetime elements give their decimal text;
// real32 "%.7g", real64 rounded to real32 and then "%.7g". Null for a null or empty map and for
// element types without a text (color, time_unix, var, objects, maps).
MAP* values__PZ3map__PZ3map(const MAP* m);
}

// The script language's `var`: a value of any built-in scalar type, a string or an object, tagged
// with its type id, in a record taken from and returned to one pool.
//
// The null pointer is a variant without value; conversions read it as 0, the empty string and false.
// Each variable, field or container slot owns its record; a record of type string owns its string.
// Readers use only the payload bytes of the record's type width (a recycled record keeps stale bytes
// beyond them).
//
// Pool invariant: a record is in use (one owner), pooled (in the pool's vector, reachable, stale
// payload, never holding a string) or garbage (unreachable; the collector finalises it). The pool only
// grows and is guarded by its own lock.
#pragma once

#include <cstdint>
#include <string>

#include "support/values/string_utils.h"

struct object;

// 16 bytes: the type id, 4 bytes of padding, then the 8-byte payload (aligned so the collector,
// which scans aligned words only, sees a string or object pointer held in it).
struct VAR {
    int32_t type;
    int32_t pad;
    union {
        uint8_t bytes[8];
        bool b;
        int8_t i8;
        uint8_t u8;
        int16_t i16;
        uint16_t u16;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        uint64_t u64;
        float f32;
        double f64;
        string* str;
        object* obj;
    } payload;
};
static_assert(sizeof(VAR) == 16, "var layout is shared with compiled code");

// ---- Pool and life cycle ----

// A record of the given type, from the pool (last returned, first taken) or freshly allocated when
// the pool is empty or not built. The payload is stale: the caller writes it.
// Never null: running out of collected memory is fatal.
VAR* var_alloc(int32_t type);
// Gives the record back: a string it holds goes back to the string pool (payload set to null), the
// record to the variant pool. Null does nothing; without a pool (not built, destroyed) the record is
// left to the collector.
void var_release(VAR* v);
// The finaliser of fresh records made while show-orphans is on: counts it.
void var_finalize(void* block);
// Builds the empty pool and its lock; part of the library's globals.
void var_pool_build();
// Destroys the pool; pooled records are left to the collector. Later releases do nothing.
void var_pool_destroy();

// ---- Conversion and text forms ----

// Writes the source's value converted to target_type into the target record and sets its type.
// A null source gives payload 0 (false, null string). The same type copies the value (a string is
// copied); otherwise the payload is cleared and the value converted: integers keep their low bits or
// are sign- or zero-extended by the source's signedness, reals truncate toward zero, anything to
// bool is "not zero" (a string: not empty), strings parse as numbers, numbers format as text, and
// objects or unknown ids give 0. Target and source may be the same record (the value is read first;
// a string the record held is then left to the collector). A null target does nothing.
void var_convert(VAR* target, const VAR* source, int32_t target_type);
// The text of the value: integers in decimal, real32 "%.7g", real64 "%.15g", a string quoted with
// apostrophes and C-escaped; "" for null and for objects and other ids.
std::string var_value_text(const VAR* v);
// "variant" for null, otherwise "variant-" and the type's name ("variant-int32"); ids the runtime
// does not know by itself are named by the current layer's registry, else "unknown".
std::string var_type_text(const VAR* v);
// The display text of values[index], where values is an array of the given type's values (for var
// and string: of pointers), as the compiler's listings and the shutdown report show it.
std::string format_typed_value(int32_t type, const void* values, int32_t index);

extern "C" {
// var_release.
void D1__v__PZ3var(VAR* v);
// Assignment: a null source makes the target null (its old record is left to the collector);
// otherwise the target's record (taken from the pool when null) receives a copy of the source's
// value and type, and a string it held goes back to the string pool. Self-assignment changes nothing.
void aS__v__PPZ3varPZ3var(VAR** target, const VAR* source);

// New variants holding the argument at its type's width.
VAR* to__PZ3var__b(bool value);
VAR* to__PZ3var__c(int8_t value);
VAR* to__PZ3var__h(uint8_t value);
VAR* to__PZ3var__s(int16_t value);
VAR* to__PZ3var__t(uint16_t value);
VAR* to__PZ3var__i(int32_t value);
VAR* to__PZ3var__j(uint32_t value);
VAR* to__PZ3var__x(int64_t value);
VAR* to__PZ3var__y(uint64_t value);
VAR* to__PZ3var__f(float value);
VAR* to__PZ3var__d(double value);
// A string variant holding string_from_utf8 of the text (null for null or "").
VAR* to__PZ3var__PKc(const char* text);
// A string variant holding a copy of the string.
VAR* to__PZ3var__PZ6string(const string* s);
// A variant of the object's class type holding the object; a null object gives a variant of type
// object holding null.
VAR* to__PZ3var__PZ6object(object* obj);
// A variant of the given type (a map type) holding the reference itself: the map is shared, as a
// script passes it to a method. For the values generated code hands to a raise.
VAR* var_holding__PZ3var__iPv(int32_t type, void* reference);
// A variant of the given type (a record or fixed-size array type) holding a collected copy of the
// size bytes at address (zeroed when address is null), which no other variant or variable shares.
VAR* var_holding_copy__PZ3var__iPvi(int32_t type, const void* address, int32_t size);

// The variant's value converted to each scalar type (var_convert).
bool to__b__PZ3var(const VAR* v);
int8_t to__c__PZ3var(const VAR* v);
uint8_t to__h__PZ3var(const VAR* v);
int16_t to__s__PZ3var(const VAR* v);
uint16_t to__t__PZ3var(const VAR* v);
int32_t to__i__PZ3var(const VAR* v);
uint32_t to__j__PZ3var(const VAR* v);
uint64_t to__y__PZ3var(const VAR* v);
float to__f__PZ3var(const VAR* v);
double to__d__PZ3var(const VAR* v);
// The 64-bit value (one body, three names: int64, datetime and time_unix are one representation).
int64_t to__x__PZ3var(const VAR* v);
int64_t to__Z8datetime__PZ3var(const VAR* v);
int64_t to__Z9time_unix__PZ3var(const VAR* v);
// The value as a new string owned by the caller; null when the text is empty.
string* to__PZ6string__PZ3var(const VAR* v);
// string_from_std_string of var_type_text.
string* typeof__PZ6string__PZ3var(const VAR* v);
}

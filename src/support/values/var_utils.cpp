// The variant record's pool, assignment and the constructors and conversions exported to scripts.
#include "support/values/var_utils.h"

#include <cstring>

#include "support/core/object.h"
#include "support/core/block_pool.h"
#include "support/core/counters.h"
#include "support/core/error_log.h"
#include "support/core/global_slot.h"
#include "support/core/gc.h"
#include "support/core/gc_stress.h"
#include "support/core/runtime_switches.h"
#include "support/core/stat_counters.h"
#include "support/core/type_queries.h"

namespace {

// The pool lives in the library's static data, which the collector scans.
GlobalSlot<BlockPool> g_pool;

void count(StatCounter* counter) {
    if (counter) counter->increment();
}

VAR* fresh_var() {
    void* block = gc_alloc(sizeof(VAR), __FILE__, __LINE__);
    if (!block) log_printf(LOG_FATAL, "Out of memory allocating a variant.");
    count(counters::NumAllocatedVars);
    // Counted only under the leak report, like strings (see fresh_string).
    if (runtime_switches().show_orphans) gc_register_finalizer(block, var_finalize);
    return static_cast<VAR*>(block);
}

// A new record of the type holding value in the first bytes of a cleared payload.
template <class T>
VAR* make_var(int32_t type, T value) {
    static_assert(sizeof(T) <= 8);
    VAR* v = var_alloc(type);
    v->payload.u64 = 0;
    std::memcpy(v->payload.bytes, &value, sizeof value);
    return v;
}

// The variant's value converted to the type, read at the type's width.
template <class T>
T converted(const VAR* v, int32_t type) {
    VAR temp{};
    var_convert(&temp, v, type);
    T value;
    std::memcpy(&value, temp.payload.bytes, sizeof value);
    return value;
}

}  // namespace

VAR* var_alloc(int32_t type) {
    VAR* v = nullptr;
    if (BlockPool* pool = g_pool.get()) {
        v = static_cast<VAR*>(pool->take());
        if (v) {
            count(counters::NumRecycledVars);
            gc_stress_point();  // a recycled record is an allocation to the caller
        }
    }
    if (!v) v = fresh_var();
    v->type = type;
    return v;
}

void var_release(VAR* v) {
    if (!v) return;
    BlockPool* pool = g_pool.get();
    if (!pool) return;
    if (v->type == TYPE_STRING) {
        string_release(v->payload.str);
        v->payload.str = nullptr;
    }
    pool->give(v);
}

void var_finalize(void*) { count(counters::NumFinalizedVars); }

void var_pool_build() { g_pool.build("variant pool"); }

void var_pool_destroy() { g_pool.destroy(); }

extern "C" {

void D1__v__PZ3var(VAR* v) { var_release(v); }

void aS__v__PPZ3varPZ3var(VAR** target, const VAR* source) {
    if (!target || *target == source) return;
    if (!source) {
        *target = nullptr;
        return;
    }
    VAR* t = *target;
    // A record fresh from the pool has a stale payload: it owns no string yet.
    string* old_string = t && t->type == TYPE_STRING ? t->payload.str : nullptr;
    if (!t) t = *target = var_alloc(source->type);
    // The copy is made before the old string is given back, so nothing reads a pooled string.
    if (source->type == TYPE_STRING)
        t->payload.str = string_copy(source->payload.str);
    else
        t->payload = source->payload;
    t->type = source->type;
    string_release(old_string);
}

VAR* to__PZ3var__b(bool value) { return make_var(TYPE_BOOL, value); }
VAR* to__PZ3var__c(int8_t value) { return make_var(TYPE_INT8, value); }
VAR* to__PZ3var__h(uint8_t value) { return make_var(TYPE_UINT8, value); }
VAR* to__PZ3var__s(int16_t value) { return make_var(TYPE_INT16, value); }
VAR* to__PZ3var__t(uint16_t value) { return make_var(TYPE_UINT16, value); }
VAR* to__PZ3var__i(int32_t value) { return make_var(TYPE_INT32, value); }
VAR* to__PZ3var__j(uint32_t value) { return make_var(TYPE_UINT32, value); }
VAR* to__PZ3var__x(int64_t value) { return make_var(TYPE_INT64, value); }
VAR* to__PZ3var__y(uint64_t value) { return make_var(TYPE_UINT64, value); }
VAR* to__PZ3var__f(float value) { return make_var(TYPE_REAL32, value); }
VAR* to__PZ3var__d(double value) { return make_var(TYPE_REAL64, value); }
VAR* to__PZ3var__PKc(const char* text) { return make_var(TYPE_STRING, string_from_utf8(text)); }
VAR* to__PZ3var__PZ6string(const string* s) { return make_var(TYPE_STRING, string_copy(s)); }
VAR* to__PZ3var__PZ6object(object* obj) { return make_var(obj ? obj->type : TYPE_OBJECT, obj); }

VAR* var_holding__PZ3var__iPv(int32_t type, void* reference) { return make_var(type, reference); }

VAR* var_holding_copy__PZ3var__iPvi(int32_t type, const void* address, int32_t size) {
    // Scanned memory: a record or array may hold strings and objects, which the copy keeps alive.
    void* copy = gc_alloc(size > 0 ? static_cast<size_t>(size) : 1, __FILE__, __LINE__);
    if (!copy) log_printf(LOG_FATAL, "Out of memory copying a value into a variant.");
    if (address && size > 0) std::memcpy(copy, address, static_cast<size_t>(size));
    return make_var(type, copy);
}

bool to__b__PZ3var(const VAR* v) { return converted<bool>(v, TYPE_BOOL); }
int8_t to__c__PZ3var(const VAR* v) { return converted<int8_t>(v, TYPE_INT8); }
uint8_t to__h__PZ3var(const VAR* v) { return converted<uint8_t>(v, TYPE_UINT8); }
int16_t to__s__PZ3var(const VAR* v) { return converted<int16_t>(v, TYPE_INT16); }
uint16_t to__t__PZ3var(const VAR* v) { return converted<uint16_t>(v, TYPE_UINT16); }
int32_t to__i__PZ3var(const VAR* v) { return converted<int32_t>(v, TYPE_INT32); }
uint32_t to__j__PZ3var(const VAR* v) { return converted<uint32_t>(v, TYPE_UINT32); }
uint64_t to__y__PZ3var(const VAR* v) { return converted<uint64_t>(v, TYPE_UINT64); }
float to__f__PZ3var(const VAR* v) { return converted<float>(v, TYPE_REAL32); }
double to__d__PZ3var(const VAR* v) { return converted<double>(v, TYPE_REAL64); }

int64_t to__x__PZ3var(const VAR* v) { return converted<int64_t>(v, TYPE_INT64); }
int64_t to__Z8datetime__PZ3var(const VAR* v) __attribute__((alias("to__x__PZ3var")));
int64_t to__Z9time_unix__PZ3var(const VAR* v) __attribute__((alias("to__x__PZ3var")));

string* to__PZ6string__PZ3var(const VAR* v) {
    string* s = converted<string*>(v, TYPE_STRING);
    if (s && s->empty()) {
        string_release(s);
        return nullptr;
    }
    return s;
}

string* typeof__PZ6string__PZ3var(const VAR* v) { return string_from_std_string(var_type_text(v)); }

}  // extern "C"

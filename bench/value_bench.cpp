// Times the value model's containers and variants: string-keyed map inserts and lookups (with the
// same work on std::map and std::unordered_map for comparison), integer-keyed array access, and
// variant construction and conversion loops shaped like script arithmetic.
// Prints nanoseconds per operation; run by hand (optionally with a key count).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "support/values/map_support.h"
#include "support/core/gc.h"
#include "support/core/type_queries.h"
#include "support/values/var_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps results observable so the compiler cannot drop the work.
volatile int64_t g_sink;

// Runs body once and divides its whole wall time by operations. The count is taken on trust, so
// body has to do that many operations itself, and zero is not allowed. For example, 200000
// operations in 10 ms print as 50.0 ns/op. Setup placed inside body is timed too.
template <class Body>
void measure(const char* name, long operations, Body body) {
    auto start = Clock::now();
    body();
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    printf("%-52s %10.1f ns/op\n", name, ns / static_cast<double>(operations));
}

// Gives scattered keys instead of rising ones: 1 gives track/7919, and 127 gives 1005713 %
// 1000003, so track/5710. As 1000003 is prime, the keys stay distinct until i reaches 1000003,
// where track/0 comes round again. Widening char by char is enough because the text is plain
// ASCII.
std::u16string key_text(long i) {
    std::string narrow = "track/" + std::to_string(i * 7919 % 1000003);
    return std::u16string(narrow.begin(), narrow.end());
}

// The three containers get the same keys in the same order, so their figures can be compared. In
// each pair of measurements the insert loop must run first, because the lookup loop reads what it
// left behind.
void bench_string_maps(long count) {
    std::vector<std::u16string> texts;
    for (long i = 0; i < count; ++i) texts.push_back(key_text(i));
    // Runtime strings made up front: scripts hold their keys as strings already.
    MAP* key_holder = nullptr;  // keeps the key strings reachable for the collector
    std::vector<string*> keys;
    for (long i = 0; i < count; ++i) {
        keys.push_back(string_from_wstring(texts[i]));
        *static_cast<int64_t*>(i32_ix_create__Pv__PPZ3mapii(&key_holder, TYPE_STRING, static_cast<int32_t>(i))) =
            reinterpret_cast<intptr_t>(keys.back());
    }

    // Starts as null and is passed by address, so the first insert can put the map in place.
    MAP* m = nullptr;
    measure("map: str_ix_create (insert)", count, [&] {
        for (long i = 0; i < count; ++i)
            *static_cast<int64_t*>(str_ix_create__Pv__PPZ3mapiPZ6string(&m, TYPE_INT32, keys[i])) = i;
    });
    // The returned address is dereferenced with no check, which relies on the loop above having
    // inserted each of these keys.
    measure("map: str_ix (lookup, present)", count, [&] {
        // The sum needs 64 bits: with 200000 keys it comes to 19999900000.
        int64_t sum = 0;
        for (long i = 0; i < count; ++i) sum += *static_cast<int64_t*>(str_ix__Pv__PPZ3mapiPZ6string(&m, TYPE_INT32, keys[i]));
        g_sink = sum;
    });

    std::map<std::u16string, int64_t> ordered;
    measure("std::map<u16string>: operator[] (insert)", count, [&] {
        for (long i = 0; i < count; ++i) ordered[texts[i]] = i;
    });
    measure("std::map<u16string>: find (lookup, present)", count, [&] {
        int64_t sum = 0;
        // There is no test against end(), since the insert loop used the same texts.
        for (long i = 0; i < count; ++i) sum += ordered.find(texts[i])->second;
        g_sink = sum;
    });

    // Nothing is reserved up front, so the insert figure includes the rehashing as the table
    // grows.
    std::unordered_map<std::u16string, int64_t> hashed;
    measure("std::unordered_map<u16string>: operator[] (insert)", count, [&] {
        for (long i = 0; i < count; ++i) hashed[texts[i]] = i;
    });
    measure("std::unordered_map<u16string>: find (lookup)", count, [&] {
        int64_t sum = 0;
        for (long i = 0; i < count; ++i) sum += hashed.find(texts[i])->second;
        g_sink = sum;
    });
    // This last use of key_holder keeps the pointer needed until the loops that read the keys are
    // over.
    g_sink = reinterpret_cast<intptr_t>(key_holder);
}

void bench_arrays(long count) {
    MAP* array = nullptr;
    // The indexes run upwards from 0, so each one is just past the last entry and the array grows
    // by one every round.
    measure("array: i32_ix_create (append)", count, [&] {
        for (long i = 0; i < count; ++i)
            *static_cast<int64_t*>(i32_ix_create__Pv__PPZ3mapii(&array, TYPE_INT32, static_cast<int32_t>(i))) = i;
    });
    measure("array: i32_ix (read)", count, [&] {
        int64_t sum = 0;
        for (long i = 0; i < count; ++i)
            sum += *static_cast<int64_t*>(i32_ix__Pv__PPZ3mapii(&array, TYPE_INT32, static_cast<int32_t>(i)));
        g_sink = sum;
    });
    // Body makes a single call for the whole array; dividing by count turns its time into a cost
    // per entry.
    measure("array: keys__PZ3map__PZ3map (per entry)", count, [&] { g_sink = length__i__PZ3map(keys__PZ3map__PZ3map(array)); });
}

void bench_variants(long count) {
    // var r = a + b with a an int32 and b a real64: both operands converted to real64.
    measure("var: to__PZ3var__i, to real64, add, D1", count, [&] {
        // Made once and released after the loop, so its cost is spread over all rounds.
        VAR* b = to__PZ3var__d(0.5);
        double sum = 0;
        for (long i = 0; i < count; ++i) {
            VAR* a = to__PZ3var__i(static_cast<int32_t>(i));
            VAR* r = var_alloc(TYPE_REAL64);
            var_convert(r, a, TYPE_REAL64);
            // With i = 3, r holds 3.0 after the conversion and 3.5 here. The payload must be read
            // into sum before r is released below.
            r->payload.f64 += to__d__PZ3var(b);
            sum += r->payload.f64;
            D1__v__PZ3var(a);
            D1__v__PZ3var(r);
        }
        D1__v__PZ3var(b);
        g_sink = static_cast<int64_t>(sum);
    });
    measure("std::variant<int32,double>: same work", count, [&] {
        std::variant<int32_t, double> b = 0.5;
        double sum = 0;
        for (long i = 0; i < count; ++i) {
            std::variant<int32_t, double> a = static_cast<int32_t>(i);
            double r = static_cast<double>(std::get<int32_t>(a)) + std::get<double>(b);
            sum += r;
        }
        g_sink = static_cast<int64_t>(sum);
    });
    measure("var: string variant to int32 (parse)", count, [&] {
        VAR* text = to__PZ3var__PKc("123456");
        int64_t sum = 0;
        for (long i = 0; i < count; ++i) sum += to__i__PZ3var(text);
        D1__v__PZ3var(text);
        g_sink = sum;
    });
    measure("var: int64 variant to string + D1", count, [&] {
        for (long i = 0; i < count; ++i) {
            // The factor takes the values past 32 bits from i = 2148 on, so the conversion has
            // long numbers to print.
            VAR* v = to__PZ3var__x(i * 1000003);
            string* s = to__PZ6string__PZ3var(v);
            // The length is read before the string is released; the string and the variant are
            // released separately.
            g_sink = string_length(s);
            string_release(s);
            D1__v__PZ3var(v);
        }
    });
    measure("var: aS__v__PPZ3varPZ3var of a string variant", count, [&] {
        VAR* source = to__PZ3var__PKc("assigned text of moderate length");
        // Null only in the first round; later rounds assign over the value the round before left
        // there.
        VAR* target = nullptr;
        for (long i = 0; i < count; ++i) aS__v__PPZ3varPZ3var(&target, source);
        D1__v__PZ3var(source);
        D1__v__PZ3var(target);
    });
}

}  // namespace

int main(int argc, char** argv) {
    // atol gives 0 for text that is not a number, so such an argument falls back to the default,
    // as a negative one does. The variant loops run ten times as many rounds, and indexes are cast
    // to int32_t, so n * 10 has to stay below 2147483648.
    long n = argc > 1 ? atol(argv[1]) : 200000;
    if (n <= 0) n = 200000;
    printf("%ld keys / operations\n", n);
    bench_string_maps(n);
    bench_arrays(n);
    bench_variants(n * 10);
    // Comes after the last measurement, so the time of this collection and of the finalizers is in
    // none of the printed figures.
    gc_collect_full(__FILE__, __LINE__);
    gc_run_finalizers();
    return 0;
}

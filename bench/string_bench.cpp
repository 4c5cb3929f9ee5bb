// Times the string operations scripts run most: taking and giving back pooled strings, building them
// from C texts and numbers, assignment, and the conversions between numbers and strings.
// Prints nanoseconds per operation; run by hand (optionally with an iteration count).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/values/convert.h"
#include "support/core/gc.h"
#include "support/values/string_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps results observable so the compiler cannot drop the work.
volatile int64_t g_sink;

template <class Body>
void measure(const char* name, long iterations, Body body) {
    auto start = Clock::now();
    for (long i = 0; i < iterations; ++i) body(i);
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    printf("%-44s %10.1f ns/op\n", name, ns / static_cast<double>(iterations));
}

}  // namespace

int main(int argc, char** argv) {
    long n = argc > 1 ? atol(argv[1]) : 1000000;
    if (n <= 0) n = 1000000;

    measure("string_alloc + string_release (pooled)", n, [](long) { string_release(string_alloc()); });
    measure("to__PZ6string__PKc short + D1", n, [](long) { D1__v__PZ6string(to__PZ6string__PKc("short")); });
    measure("to__PZ6string__PKc 60 bytes + D1", n, [](long) {
        D1__v__PZ6string(to__PZ6string__PKc("a longer text of sixty bytes that needs a collected buffer."));
    });

    string* source = to__PZ6string__PKc("assigned text of moderate length");
    string* target = nullptr;
    measure("aS__v__PPZ6stringPZ6string", n, [&](long) { aS__v__PPZ6stringPZ6string(&target, source); });
    D1__v__PZ6string(target);

    measure("to__PZ6string__i + D1", n, [](long i) { D1__v__PZ6string(to__PZ6string__i(static_cast<int32_t>(i))); });
    measure("to__PZ6string__d + D1", n, [](long i) { D1__v__PZ6string(to__PZ6string__d(i * 1.25e15)); });
    measure("to__PZ6string__f + D1", n, [](long i) { D1__v__PZ6string(to__PZ6string__f(static_cast<float>(i) / 7)); });

    string* integer = to__PZ6string__PKc("1234567");
    string* real = to__PZ6string__PKc("  -12345.678e-3");
    measure("to__i__PZ6string", n, [&](long) { g_sink = to__i__PZ6string(integer); });
    measure("to__d__PZ6string", n, [&](long) { g_sink = static_cast<int64_t>(to__d__PZ6string(real)); });
    measure("string_to_utf8", n, [&](long) { g_sink = static_cast<int64_t>(string_to_utf8(source).size()); });

    // Strings nobody gives back: the cost of fresh collected objects and their collection. Queued
    // finalisers keep their objects alive, so they are run every 1000 strings, as the main loop runs
    // them once per frame.
    measure("to__PZ6string__PKc, never given back", n / 10, [](long i) {
        g_sink = reinterpret_cast<intptr_t>(to__PZ6string__PKc("garbage text"));
        if (i % 1000 == 999) gc_run_finalizers();
    });
    auto start = Clock::now();
    gc_collect_full(__FILE__, __LINE__);
    int finalized = gc_run_finalizers();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    printf("%-44s %10.1f ms (%d finalised)\n", "full collection + finalisers", ms, finalized);

    for (string* s : {source, integer, real}) D1__v__PZ6string(s);
    return 0;
}

// Times scripts run through the script loader against the same algorithms written in C++:
// recursive fib, a numeric loop, building a string by repeated concatenation and a string-keyed
// map. Main runs twice: the first run pays for machine-code generation, the second is timed, so the
// ratio compares generated code with compiled C++. Prints both processor times and their ratio; run
// by hand.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/library_globals.h"

namespace {

// Processor time of the whole process (the collector's marker threads included), so that the figures
// of both sides hold on a machine busy with other work.
struct Clock {
    using time_point = double;
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
};

volatile int64_t g_sink;

double seconds_since(Clock::time_point start) {
    return Clock::now() - start;
}

// The run time of main of a compiled script once its machine code exists; negative when it did not
// compile or run.
double time_script(const char* name, const std::string& text) {
    Layer* layer = new Layer;
    double time = -1;
    if (load_script_text(*layer, text, name, u"") == ScriptLoad::LOADED) {
        run_main(*layer);
        auto start = Clock::now();
        run_main(*layer);
        time = seconds_since(start);
    }
    set_current_layer(nullptr);
    forget_loaded_script(layer);
    delete layer;
    return time;
}

template <class Body>
double time_native(Body body) {
    auto start = Clock::now();
    body();
    return seconds_since(start);
}

int64_t fib(int32_t n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

void report(const char* name, double script, double native) {
    if (script < 0) {
        std::printf("%-24s script did not run\n", name);
        return;
    }
    std::printf("%-24s script %9.4f s   C++ %9.4f s   ratio %7.2f\n", name, script, native,
                native > 0 ? script / native : 0.0);
}

}  // namespace

int main() {
    report("fib(35)",
           time_script("fib.u", "method fib(int n) returns int\n  if n < 2\n    return n\n  end\n"
                                "  return fib(n - 1) + fib(n - 2)\nend\nint r = fib(35)\n"),
           time_native([] { g_sink = fib(35); }));

    report("numeric loop 10M",
           time_script("loop.u", "method run() returns int64\n  int64 total = 0\n  int i = 0\n"
                                 "  loop i < 10000000\n    total += i % 7\n    i++\n  end\n  return total\nend\n"
                                 "int64 r = run()\n"),
           time_native([] {
               int64_t total = 0;
               for (int32_t i = 0; i < 10000000; ++i) total += i % 7;
               g_sink = total;
           }));

    report("string build 20000",
           time_script("build.u", "method run() returns int\n  string s = \"\"\n  int i = 0\n"
                                  "  loop i < 20000\n    s = s + \"x\"\n    i++\n  end\n  return length(s)\nend\n"
                                  "int r = run()\n"),
           time_native([] {
               // The same algorithm: every step makes a new text one longer than the last.
               char* s = static_cast<char*>(std::calloc(1, 1));
               for (int i = 0; i < 20000; ++i) {
                   size_t n = std::strlen(s);
                   char* next = static_cast<char*>(std::malloc(n + 2));
                   std::memcpy(next, s, n);
                   next[n] = 'x';
                   next[n + 1] = 0;
                   std::free(s);
                   s = next;
               }
               g_sink = static_cast<int64_t>(std::strlen(s));
               std::free(s);
           }));

    report("string-keyed map 100000",
           time_script("map.u", "method run() returns int64\n  int m[]\n  int i = 0\n"
                                "  loop i < 100000\n    m[\"k\" + i] = i\n    i++\n  end\n"
                                "  int64 total = 0\n  i = 0\n  loop i < 100000\n    total += m[\"k\" + i]\n    i++\n  end\n"
                                "  return total\nend\nint64 r = run()\n"),
           time_native([] {
               std::map<std::string, int32_t> m;
               for (int32_t i = 0; i < 100000; ++i) m["k" + std::to_string(i)] = i;
               int64_t total = 0;
               for (int32_t i = 0; i < 100000; ++i) total += m["k" + std::to_string(i)];
               g_sink = total;
           }));
    return 0;
}

// Times raise against the direct call it stands for, in one script loaded through the script loader:
// a million raises of box.report("t" + i), each with a text no other raise had, beside the same
// million calls made directly. Prints the cost of one of each, their ratio, and how much resident
// memory the raises left behind (after a warm-up, so the allocators have reached their size). The
// goal: under 2 microseconds a raise, and memory flat. Run by hand.
#include <time.h>

#include <cstdio>
#include <string>

#include "compiler/registry/types.h"
#include "helpers/resident_memory.h"
#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/library_globals.h"

namespace {

constexpr int32_t kCalls = 1000000;
constexpr int32_t kWarmUp = 100000;
constexpr double kGoalMicroseconds = 2.0;

// The method raise looks up by name at run time (report is no event of box_class, so raise cannot
// bind it when compiling), and the two loops that call it.
const char* const kScript =
    "define object box_class\n"
    "  property int64 calls = 0\n"
    "  method report(string s)\n"
    "    .calls += 1\n"
    "  end\n"
    "end\n"
    "instance box_class box\n"
    "end\n"
    "method direct(int first, int n)\n"
    "  int i = first\n"
    "  loop i < first + n\n"
    "    box.report(\"t\" + i)\n"
    "    i++\n"
    "  end\n"
    "end\n"
    "method raised(int first, int n)\n"
    "  int i = first\n"
    "  loop i < first + n\n"
    "    raise box.report(\"t\" + i)\n"
    "    i++\n"
    "  end\n"
    "end\n";

// Wall time: the raises and the calls run on this thread alone.
double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the script's loop method over [first, first + n); its time in seconds, negative when the
// method did not run.
double run_loop(Layer& layer, const char* method, int32_t first, int32_t n) {
    double start = now();
    int ran = layer.invoke(nullptr, method, false, TYPE_ANY_RETURN, {CallValue::of_int32(first), CallValue::of_int32(n)});
    return ran == 1 ? now() - start : -1;
}

}  // namespace

int main() {
    Layer* layer = new Layer;
    if (load_script_text(*layer, kScript, "raise_bench.u", u"") != ScriptLoad::LOADED) {
        std::printf("the script did not load\n");
        return 1;
    }
    run_main(*layer);
    // Machine code for both loops and the method, and the allocators at their working size.
    if (run_loop(*layer, "direct", 0, kWarmUp) < 0 || run_loop(*layer, "raised", 0, kWarmUp) < 0) {
        std::printf("the loops did not run\n");
        return 1;
    }
    double direct = run_loop(*layer, "direct", kWarmUp, kCalls);
    long before = resident_kib();
    double raised = run_loop(*layer, "raised", kWarmUp + kCalls, kCalls);
    long grown = resident_kib() - before;

    double direct_us = direct * 1e6 / kCalls, raised_us = raised * 1e6 / kCalls;
    std::printf("%d calls of box.report(\"t\" + i), each with a text of its own\n", kCalls);
    std::printf("  direct call  %8.3f us a call   (%.2f s)\n", direct_us, direct);
    std::printf("  raise        %8.3f us a raise  (%.2f s)   ratio %.1f   goal under %.1f us: %s\n", raised_us, raised,
                direct > 0 ? raised / direct : 0.0, kGoalMicroseconds, raised_us < kGoalMicroseconds ? "met" : "missed");
    std::printf("  resident memory over the raises: %+ld KiB (%.1f bytes a raise)\n", grown,
                static_cast<double>(grown) * 1024.0 / kCalls);

    set_current_layer(nullptr);
    forget_loaded_script(layer);
    delete layer;
    return 0;
}

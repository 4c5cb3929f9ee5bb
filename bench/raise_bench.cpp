// Times raise against the direct call it stands for, in one script loaded through the script loader:
// a million raises of box.report("t" + i), each with a text no other raise had, beside the same
// million calls made directly. Prints the cost of one of each, their ratio, the bytes the collector
// handed out for each beyond what the direct call's own text and arguments take, and how much
// resident memory the raises left behind (after a warm-up, so the allocators have reached their
// size). The goal: under 1 microsecond a raise, no collected allocation of its own, and memory
// flat. Run by hand.
#include <gc/gc.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "compiler/registry/types.h"
#include "monotonic_clock.h"
#include "helpers/resident_memory.h"
#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/library_globals.h"

namespace {

constexpr int32_t kCalls = 1000000;
constexpr int32_t kWarmUp = 100000;
constexpr double kGoalMicroseconds = 1.0;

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

// Wall time: the work runs on this thread alone.
double now() { return bench::monotonic_seconds(); }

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
    size_t collected_before = GC_get_total_bytes();
    double direct = run_loop(*layer, "direct", kWarmUp, kCalls);
    size_t direct_bytes = GC_get_total_bytes() - collected_before;
    long before = resident_kib();
    collected_before = GC_get_total_bytes();
    double raised = run_loop(*layer, "raised", kWarmUp + kCalls, kCalls);
    size_t raised_bytes = GC_get_total_bytes() - collected_before;
    long grown = resident_kib() - before;

    double direct_us = direct * 1e6 / kCalls, raised_us = raised * 1e6 / kCalls;
    bench::print_machine_load();
    std::printf("%d calls of box.report(\"t\" + i), each with a text of its own\n", kCalls);
    std::printf("  direct call  %8.3f us a call   (%.2f s)\n", direct_us, direct);
    std::printf("  raise        %8.3f us a raise  (%.2f s)   ratio %.1f   goal under %.1f us: %s\n", raised_us, raised,
                direct > 0 ? raised / direct : 0.0, kGoalMicroseconds, raised_us < kGoalMicroseconds ? "met" : "missed");
    double own_bytes = (static_cast<double>(raised_bytes) - static_cast<double>(direct_bytes)) / kCalls;
    std::printf("  collected bytes a raise beyond the direct call's %.1f (direct call %.1f a call); goal none: %s\n",
                own_bytes, static_cast<double>(direct_bytes) / kCalls, own_bytes < 1 ? "met" : "missed");
    std::printf("  resident memory over the raises: %+ld KiB (%.1f bytes a raise)\n", grown,
                static_cast<double>(grown) * 1024.0 / kCalls);

    set_current_layer(nullptr);
    forget_loaded_script(layer);
    delete layer;
    return 0;
}

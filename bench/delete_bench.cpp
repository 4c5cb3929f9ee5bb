// Times deleting script objects inside one long method, where no frame runs between the deletions:
// a method makes an object and deletes it N times, for N = 10,000 and for N = 400,000, and the time
// per make-and-delete is printed for both. Equal figures mean a delete costs the same however many
// came before it in the method. Beside them the direct call: a C++ object of the same size made with
// new, linked into a parent's child list and out again (as the object tree does) and freed with
// delete. Main runs twice: the first run pays for machine-code generation, the second is timed.
// Processor time of the whole process (the collector's marker threads included); run by hand.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/gc.h"
#include "support/core/library_globals.h"

namespace {

double process_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string churn_script(int count) {
    return "define object thing\n"
           "  property int size = 3\n"
           "end\n"
           "define object churner\n"
           "  method churn(int n)\n"
           "    int i = 0\n"
           "    loop i < n\n"
           "      instance thing t\n"
           "      end\n"
           "      delete t\n"
           "      i++\n"
           "    end\n"
           "  end\n"
           "end\n"
           "instance churner c\n"
           "end\n"
           "c.churn(" + std::to_string(count) + ")\n";
}

// Seconds per make-and-delete in the script; negative when the script did not load.
double script_per_delete(int count) {
    Layer* layer = new Layer;
    double per = -1;
    if (load_script_text(*layer, churn_script(count), "churn.u", u"") == ScriptLoad::LOADED) {
        run_main(*layer);
        // What the first run left for the collector is reclaimed before the timed run, as a frame
        // would.
        gc_collect_full(__FILE__, __LINE__);
        gc_run_finalizers();
        double start = process_seconds();
        run_main(*layer);
        per = (process_seconds() - start) / count;
    }
    set_current_layer(nullptr);
    forget_loaded_script(layer);
    delete layer;
    gc_collect_full(__FILE__, __LINE__);
    gc_run_finalizers();
    return per;
}

// The direct call: a 32-byte object linked under a parent and unlinked again, then freed.
struct Thing {
    Thing* previous = nullptr;
    Thing* next = nullptr;
    int32_t name = -1;
    int32_t size = 3;
    void* layer = nullptr;
};

volatile int64_t g_sink;

double direct_per_delete(int count) {
    Thing parent;
    Thing* last = &parent;
    double start = process_seconds();
    for (int i = 0; i < count; ++i) {
        auto* t = new Thing;
        t->previous = last;
        last->next = t;
        g_sink = g_sink + t->size;
        last = t->previous;
        last->next = nullptr;
        delete t;
    }
    return (process_seconds() - start) / count;
}

}  // namespace

int main() {
    bench::print_machine_load();
    const int counts[] = {10000, 400000};
    double script[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        script[i] = script_per_delete(counts[i]);
        double direct = direct_per_delete(counts[i]);
        if (script[i] < 0) {
            std::printf("%7d deletes: script did not run\n", counts[i]);
            return 1;
        }
        std::printf("%7d deletes in one method: script %8.3f us per make-and-delete   direct call %8.3f us   ratio %7.1f\n",
                    counts[i], script[i] * 1e6, direct * 1e6, direct > 0 ? script[i] / direct : 0.0);
    }
    std::printf("cost per delete at 400,000 over that at 10,000: %.2f (1 is linear)\n", script[1] / script[0]);
    return 0;
}

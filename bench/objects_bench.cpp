// Making and holding many script objects, and how long the collector stops the program for them;
// run by hand after a build with -DQUOREL_BENCH=ON:
//   1. A program makes 1,000,000 instances of a small class (two int fields and a string field),
//      keeps all of them in an array and prints a line from the last; ours compiled ahead of time
//      (tools/quorelc), beside the same program of tables for luajit (the peer of the goals) and
//      lua5.4 and of objects for node. Median wall time, processor time and peak resident memory of
//      3 runs taken in turn, with our ratios to luajit and the goals (within 3x its time, 2x its
//      memory).
//   2. In this process, with the collector's start and end of every stop of the world recorded:
//      the player's heap (100,000 objects with a text each held, as a library's rows are) through
//      600 frames that each make and drop 2,000 objects and texts and run the finalisers, as the
//      frame loop does: the longest collection (which the program waits for whole) beside the
//      goal of 20 ms; then the same 1,000,000 instances as above made inside one method. Printed
//      for each: the collections, their total and the longest, and the same of the stops of the
//      world within them.
//      The player's heap comes first, so that it meets a heap of its own size.
#include <gc/gc.h>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "monotonic_clock.h"
#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/gc.h"
#include "support/core/library_globals.h"

namespace {

constexpr int kRuns = 3;
constexpr double kGoalTimeRatio = 3.0;
constexpr double kGoalMemoryRatio = 2.0;
constexpr double kGoalPauseMs = 20.0;
constexpr int kFrames = 600;
const char kHeldLine[] = "held 1000000 n999999 1999998";

const char kOurs[] =
    "define object item\n"
    "  property int a = 0\n"
    "  property int b = 0\n"
    "  property string name = \"\"\n"
    "end\n"
    "item items[]\n"
    "method fill()\n"
    "  int i = 0\n"
    "  loop i < 1000000\n"
    "    instance item it\n"
    "    end\n"
    "    it.a = i\n"
    "    it.b = i * 2\n"
    "    it.name = \"n\" + i\n"
    "    items[i] = it\n"
    "    i++\n"
    "  end\n"
    "end\n"
    "fill()\n"
    "print \"held \", items.length(), \" \", items[999999].name, \" \", items[999999].b\n";

const char kLua[] =
    "local Item = {}\n"
    "Item.__index = Item\n"
    "function Item.new(a, b, name)\n"
    "  return setmetatable({a = a, b = b, name = name}, Item)\n"
    "end\n"
    "local items = {}\n"
    "for i = 0, 999999 do\n"
    "  items[i + 1] = Item.new(i, i * 2, \"n\" .. i)\n"
    "end\n"
    "print(\"held \" .. #items .. \" \" .. items[1000000].name .. \" \" .. items[1000000].b)\n";

const char kNode[] =
    "class Item {\n"
    "  constructor(a, b, name) {\n"
    "    this.a = a;\n"
    "    this.b = b;\n"
    "    this.name = name;\n"
    "  }\n"
    "}\n"
    "const items = [];\n"
    "for (let i = 0; i < 1000000; i++) items.push(new Item(i, i * 2, \"n\" + i));\n"
    "console.log(\"held \" + items.length + \" \" + items[999999].name + \" \" + items[999999].b);\n";

// The player's heap and its frames: the rows stay, every frame makes and drops its own objects.
const char kPlayerHeap[] =
    "define object row\n"
    "  property int id = 0\n"
    "  property string title = \"\"\n"
    "end\n"
    "define object scratch\n"
    "  property int n = 0\n"
    "end\n"
    "row rows[]\n"
    "method hold(int count)\n"
    "  int i = 0\n"
    "  loop i < count\n"
    "    instance row r\n"
    "    end\n"
    "    r.id = i\n"
    "    r.title = \"Track title number \" + i\n"
    "    rows[i] = r\n"
    "    i++\n"
    "  end\n"
    "end\n"
    "method frame(int count)\n"
    "  int i = 0\n"
    "  loop i < count\n"
    "    instance scratch s\n"
    "    end\n"
    "    s.n = i\n"
    "    string t = \"label \" + i\n"
    "    delete s\n"
    "    i++\n"
    "  end\n"
    "end\n";

double now() { return bench::monotonic_seconds(); }

// Spans the collector reports: its stops of the world (from the stop's start to the world's
// restart) and its collections (start to end, which includes the sweep and the finalisation a
// stopped world leaves for later; the thread that allocated waits for all of it).
struct Spans {
    double started = 0;
    int count = 0;
    double total = 0;
    double longest = 0;
    void begin() { started = now(); }
    void end() {
        if (started <= 0) return;
        double span = now() - started;
        started = 0;
        ++count;
        total += span;
        if (span > longest) longest = span;
    }
};
struct Stops {
    Spans stops, collections;
    void reset() { *this = Stops{}; }
};
Stops g_stops;

void GC_CALLBACK on_collection_event(GC_EventType event) {
    if (event == GC_EVENT_PRE_STOP_WORLD) g_stops.stops.begin();
    else if (event == GC_EVENT_POST_START_WORLD) g_stops.stops.end();
    else if (event == GC_EVENT_START) g_stops.collections.begin();
    else if (event == GC_EVENT_END) g_stops.collections.end();
}

void print_stops(const char* what, double seconds) {
    std::printf("  %-46s %6.2f s: %4d collections, %7.1f ms in all, longest %6.1f ms; world stopped %7.1f ms, "
                "longest %6.1f ms\n",
                what, seconds, g_stops.collections.count, g_stops.collections.total * 1e3,
                g_stops.collections.longest * 1e3, g_stops.stops.total * 1e3, g_stops.stops.longest * 1e3);
}

bool run_method(Layer& layer, const char* method, int32_t count) {
    return layer.invoke(nullptr, method, false, TYPE_ANY_RETURN, {CallValue::of_int32(count)}) == 1;
}

// Part 2: the stops inside this process. False when a script did not run.
bool measure_stops() {
    std::printf("stops of the world inside one process (collector's marker threads: %d)\n", GC_get_parallel() + 1);
    GC_set_on_collection_event(on_collection_event);
    bool ok = true;
    {
        Layer* layer = new Layer;
        ok = load_script_text(*layer, kPlayerHeap, "player_heap.u", u"") == ScriptLoad::LOADED;
        if (ok) {
            run_main(*layer);
            g_stops.reset();
            double start = now();
            ok = run_method(*layer, "hold", 100000);
            print_stops("the player's heap: 100,000 rows made", now() - start);
            gc_collect_full(__FILE__, __LINE__);
            gc_run_finalizers();
            g_stops.reset();
            start = now();
            for (int frame = 0; ok && frame < kFrames; ++frame) {
                ok = run_method(*layer, "frame", 2000);
                gc_run_finalizers();
            }
            print_stops("600 frames of 2,000 objects over 100,000 held", now() - start);
            double longest_ms = g_stops.collections.longest * 1e3;
            std::printf("  longest collection with the player's heap %.1f ms; goal under %.0f ms: %s\n", longest_ms,
                        kGoalPauseMs, longest_ms < kGoalPauseMs ? "met" : "NOT met");
        }
        set_current_layer(nullptr);
        forget_loaded_script(layer);
        delete layer;
        gc_collect_full(__FILE__, __LINE__);
        gc_run_finalizers();
    }
    if (ok) {
        Layer* layer = new Layer;
        std::string text = kOurs;
        text = text.substr(0, text.find("fill()\nprint"));
        ok = load_script_text(*layer, text, "objects.u", u"") == ScriptLoad::LOADED;
        if (ok) {
            run_main(*layer);
            g_stops.reset();
            double start = now();
            ok = layer->invoke(nullptr, "fill", false, TYPE_ANY_RETURN, {}) == 1;
            print_stops("1,000,000 instances made in one method", now() - start);
            std::printf("  %-44s %6.0f MiB\n", "collector's heap after them", static_cast<double>(GC_get_heap_size()) / (1 << 20));
        }
        set_current_layer(nullptr);
        forget_loaded_script(layer);
        delete layer;
        gc_collect_full(__FILE__, __LINE__);
        gc_run_finalizers();
    }
    GC_set_on_collection_event(nullptr);
    if (!ok) std::printf("  a script did not run\n");
    return ok;
}

}  // namespace

int main() {
    bench::print_machine_load();
    std::string folder = bench::make_work_folder("objects_bench");
    for (auto [name, text] : {std::pair{"objects.u", kOurs}, std::pair{"objects.lua", kLua},
                              std::pair{"objects.js", kNode}}) {
        if (!bench::write_text(folder + "/" + name, text)) {
            std::printf("could not write %s\n", name);
            bench::remove_folder(folder);
            return 1;
        }
    }
    std::string messages;
    if (!bench::compile_script(folder + "/objects.u", folder + "/objects", &messages)) {
        std::printf("the program could not be compiled: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return 1;
    }
    struct Row {
        std::string label;
        bool installed = true;
        bench::Measure measure = {};
    };
    std::vector<Row> rows = {{"quorelc program"}, {"luajit"}, {"lua5.4"}, {"node"}};
    std::vector<bench::Command> commands = {
        {{folder + "/objects", "--renderer", "none", "--output", "stdout"}, std::string("USER\t") + kHeldLine}};
    std::vector<size_t> command_rows = {0};
    for (auto [row, program, file] : {std::tuple{size_t{1}, "luajit", "objects.lua"},
                                      std::tuple{size_t{2}, "lua5.4", "objects.lua"},
                                      std::tuple{size_t{3}, "node", "objects.js"}}) {
        std::string executable = bench::find_program(program);
        rows[row].installed = !executable.empty();
        if (executable.empty()) continue;
        commands.push_back({{executable, folder + "/" + file}, kHeldLine});
        command_rows.push_back(row);
    }
    std::vector<bench::Measure> measures = bench::measure_in_turn(commands, kRuns, 0);
    for (size_t i = 0; i < measures.size(); ++i) rows[command_rows[i]].measure = measures[i];
    bench::remove_folder(folder);

    std::printf("1,000,000 instances of a small class made and held; median of %d runs\n", kRuns);
    for (const Row& row : rows) {
        if (!row.installed) std::printf("  %-16s peer not installed\n", row.label.c_str());
        else if (!row.measure.ok) std::printf("  %-16s FAILED: %s\n", row.label.c_str(), row.measure.failure.c_str());
        else
            std::printf("  %-16s %7.2f s wall %7.2f s processor %8.1f MiB peak\n", row.label.c_str(),
                        row.measure.seconds, row.measure.cpu_seconds, row.measure.peak_mib);
    }
    const bench::Measure& ours = rows[0].measure;
    const bench::Measure& peer = rows[1].measure;
    if (ours.ok && rows[1].installed && peer.ok) {
        double time_ratio = ours.seconds / peer.seconds, memory_ratio = ours.peak_mib / peer.peak_mib;
        std::printf("  ours / luajit: time %.2fx (goal within %.0fx: %s), memory %.2fx (goal within %.0fx: %s)\n",
                    time_ratio, kGoalTimeRatio, time_ratio <= kGoalTimeRatio ? "met" : "NOT met", memory_ratio,
                    kGoalMemoryRatio, memory_ratio <= kGoalMemoryRatio ? "met" : "NOT met");
    }
    bool stops_ok = measure_stops();
    bench::print_machine_load();
    return ours.ok && stops_ok ? 0 : 1;
}

// Peak memory of a program holding many small values at once, beside the same program for the
// interpreters a user would otherwise pick; run by hand after a build with -DQUOREL_BENCH=ON:
//   memory_bench   runs a program that fills an array with 1,000,000 short strings ("k" + i) and
//                  another with 100,000 objects of a small class (two int fields and a string field),
//                  keeps all of them alive and prints one line from the last of each; ours compiled
//                  ahead of time (tools/quorelc) and from source (quorel2), once more from source
//                  with arrays of a fixed size, and the same program for lua5.4, luajit and node.
//                  Each also runs an empty program (one print), its baseline. Prints per runtime the
//                  median peak resident memory (VmHWM at its exit) of 3 runs of each, the peak minus
//                  the baseline, and the ratios of ours to the better of Lua 5.4 and Node on both
//                  figures, with the goal (within 1.5x of the better one).
// A run counts only when it prints the expected line (ours: "USER\t..."), so nothing that failed to
// build its data is measured.
#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kRuns = 3;
constexpr double kGoalRatio = 1.5;
const char kHeldLine[] = "held 1000000 100000 k999999 n99999 199998";
const char kEmptyLine[] = "empty";

const char kOursFull[] =
    "define object item\n"
    "  property int a = 0\n"
    "  property int b = 0\n"
    "  property string name = \"\"\n"
    "end\n"
    "string keys[]\n"
    "item items[]\n"
    "method fill()\n"
    "  int i = 0\n"
    "  loop i < 1000000\n"
    "    keys[i] = \"k\" + i\n"
    "    i++\n"
    "  end\n"
    "  i = 0\n"
    "  loop i < 100000\n"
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
    "print \"held \", keys.length(), \" \", items.length(), \" \", keys[999999], \" \", items[99999].name, \" \", "
    "items[99999].b\n";
const char kOursEmpty[] = "print \"empty\"\n";

const char kLuaFull[] =
    "local Item = {}\n"
    "Item.__index = Item\n"
    "function Item.new(a, b, name)\n"
    "  return setmetatable({a = a, b = b, name = name}, Item)\n"
    "end\n"
    "local keys = {}\n"
    "for i = 0, 999999 do\n"
    "  keys[i + 1] = \"k\" .. i\n"
    "end\n"
    "local items = {}\n"
    "for i = 0, 99999 do\n"
    "  items[i + 1] = Item.new(i, i * 2, \"n\" .. i)\n"
    "end\n"
    "print(\"held \" .. #keys .. \" \" .. #items .. \" \" .. keys[1000000] .. \" \" .. items[100000].name .. \" \" .. "
    "items[100000].b)\n";
const char kLuaEmpty[] = "print(\"empty\")\n";

const char kNodeFull[] =
    "class Item {\n"
    "  constructor(a, b, name) {\n"
    "    this.a = a;\n"
    "    this.b = b;\n"
    "    this.name = name;\n"
    "  }\n"
    "}\n"
    "const keys = [];\n"
    "for (let i = 0; i < 1000000; i++) keys.push(\"k\" + i);\n"
    "const items = [];\n"
    "for (let i = 0; i < 100000; i++) items.push(new Item(i, i * 2, \"n\" + i));\n"
    "console.log(\"held \" + keys.length + \" \" + items.length + \" \" + keys[999999] + \" \" + items[99999].name + "
    "\" \" + items[99999].b);\n";
const char kNodeEmpty[] = "console.log(\"empty\");\n";

struct Row {
    std::string label;
    bool installed = true;
    bench::Measure full = {}, empty = {};
    bool ok() const { return installed && full.ok && empty.ok; }
    double held() const { return full.peak_mib - empty.peak_mib; }
};

// The better (lower) of two rows on a figure; null when neither ran.
const Row* better(const Row& one, const Row& other, double (*figure)(const Row&)) {
    if (!one.ok()) return other.ok() ? &other : nullptr;
    if (!other.ok()) return &one;
    return figure(one) <= figure(other) ? &one : &other;
}

double peak_of(const Row& row) { return row.full.peak_mib; }
double held_of(const Row& row) { return row.held(); }

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("memory_bench");

    // The same program with arrays of a fixed size, the other way our language holds a known count.
    std::string fixed = kOursFull;
    for (auto [growing, sized] : {std::pair{"string keys[]", "string keys[1000000]"},
                                  std::pair{"item items[]", "item items[100000]"}}) {
        size_t at = fixed.find(growing);
        assert(at != std::string::npos);
        fixed.replace(at, std::strlen(growing), sized);
    }
    struct Source {
        const char* name;
        std::string text;
    };
    const Source sources[] = {{"full.u", kOursFull},   {"fixed.u", fixed},      {"empty.u", kOursEmpty},
                              {"full.lua", kLuaFull},  {"empty.lua", kLuaEmpty}, {"full.js", kNodeFull},
                              {"empty.js", kNodeEmpty}};
    for (const Source& source : sources) {
        if (!bench::write_text(folder + "/" + source.name, source.text)) {
            std::printf("could not write %s\n", source.name);
            bench::remove_folder(folder);
            return 1;
        }
    }
    std::string messages;
    for (const char* name : {"full", "empty"}) {
        if (!bench::compile_script(folder + "/" + name + ".u", folder + "/" + name, &messages)) {
            std::printf("the %s program could not be compiled: %s\n", name, messages.c_str());
            bench::remove_folder(folder);
            return 1;
        }
    }

    const std::vector<std::string> our_options = {"--renderer", "none", "--output", "stdout"};
    auto ours_compiled = [&](const std::string& name) {
        std::vector<std::string> argv = {folder + "/" + name};
        argv.insert(argv.end(), our_options.begin(), our_options.end());
        return argv;
    };
    auto ours_source = [&](const std::string& name) {
        std::vector<std::string> argv = {bench::quorel2_path()};
        argv.insert(argv.end(), our_options.begin(), our_options.end());
        argv.push_back(folder + "/" + name + ".u");
        return argv;
    };
    std::string held_line = kHeldLine;
    std::string empty_line = kEmptyLine;

    // Rows 0, 1 and 5 are ours; the fixed-size row shares the baseline of the source row.
    std::vector<Row> rows = {{"quorelc program"}, {"quorel2 (source)"}, {"lua5.4"},
                             {"luajit"},          {"node"},             {"quorel2 fixed size"}};
    std::vector<bench::Command> commands = {
        {ours_compiled("full"), "USER\t" + held_line}, {ours_compiled("empty"), "USER\t" + empty_line},
        {ours_source("full"), "USER\t" + held_line},   {ours_source("empty"), "USER\t" + empty_line},
        {ours_source("fixed"), "USER\t" + held_line}};
    // Per command: its row and the figure of the row it fills.
    std::vector<size_t> command_rows = {0, 0, 1, 1, 5};
    std::vector<bench::Measure Row::*> figures = {&Row::full, &Row::empty, &Row::full, &Row::empty, &Row::full};
    struct PeerFiles {
        size_t row;
        const char* program;
        const char* extension;
    };
    for (const PeerFiles& peer : {PeerFiles{2, "lua5.4", ".lua"}, PeerFiles{3, "luajit", ".lua"},
                                  PeerFiles{4, "node", ".js"}}) {
        std::string executable = bench::find_program(peer.program);
        rows[peer.row].installed = !executable.empty();
        if (executable.empty()) continue;
        commands.push_back({{executable, folder + "/full" + peer.extension}, held_line});
        commands.push_back({{executable, folder + "/empty" + peer.extension}, empty_line});
        command_rows.insert(command_rows.end(), {peer.row, peer.row});
        figures.insert(figures.end(), {&Row::full, &Row::empty});
    }
    std::vector<bench::Measure> measures = bench::measure_in_turn(commands, kRuns, 0);
    for (size_t i = 0; i < measures.size(); ++i) rows[command_rows[i]].*figures[i] = measures[i];
    rows[5].empty = rows[1].empty;

    std::printf("peak resident memory holding 1,000,000 short strings and 100,000 small objects at once; median "
                "of %d runs (VmHWM at exit)\n",
                kRuns);
    std::printf("  %-18s %12s %14s %14s\n", "", "peak", "empty program", "peak - empty");
    for (const Row& row : rows) {
        if (!row.installed) {
            std::printf("  %-18s peer not installed\n", row.label.c_str());
        } else if (!row.full.ok) {
            std::printf("  %-18s FAILED: %s\n", row.label.c_str(), row.full.failure.c_str());
        } else if (!row.empty.ok) {
            std::printf("  %-18s empty program FAILED: %s\n", row.label.c_str(), row.empty.failure.c_str());
        } else {
            std::printf("  %-18s %8.1f MiB %10.1f MiB %10.1f MiB\n", row.label.c_str(), row.full.peak_mib,
                        row.empty.peak_mib, row.held());
        }
    }
    const Row* best_peak = better(rows[2], rows[4], peak_of);
    const Row* best_held = better(rows[2], rows[4], held_of);
    if (!best_peak || !best_held) {
        std::printf("  no ratio: neither lua5.4 nor node ran\n");
    } else {
        for (size_t i : {0, 1, 5}) {
            const Row& ours = rows[i];
            if (!ours.ok()) continue;
            double peak_ratio = ours.full.peak_mib / best_peak->full.peak_mib;
            double held_ratio = ours.held() / best_held->held();
            std::printf("  %s / better of lua5.4 and node: peak %.2fx (%s), peak - empty %.2fx (%s); goal within "
                        "%.1fx: peak %s, peak - empty %s\n",
                        ours.label.c_str(), peak_ratio, best_peak->label.c_str(), held_ratio,
                        best_held->label.c_str(), kGoalRatio, peak_ratio <= kGoalRatio ? "met" : "NOT met",
                        held_ratio <= kGoalRatio ? "met" : "NOT met");
        }
    }
    bench::remove_folder(folder);
    return rows[0].ok() && rows[1].ok() && rows[5].ok() ? 0 : 1;
}

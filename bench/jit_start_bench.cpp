// Start of a large script run from source, beside the same program for the interpreters a user would
// otherwise pick; run by hand after a build with -DQUOREL_BENCH=ON:
//   jit_start_bench   generates a program of 500 small functions (each 11 lines: a local, arithmetic,
//                     a loop, an if and a string) and a main that calls three of them and prints one
//                     line, in our script language and for lua5.4, luajit and node, with the same
//                     shape and work in each; runs each as a whole process (quorel2 for ours) 9 times
//                     in turn (2 warm-up rounds, 7 measured) and prints the median wall time from
//                     spawn to exit (and the processor time, steadier on a busy machine), the median
//                     peak resident memory (VmHWM at its exit), the ratio of ours to the fastest peer
//                     and the goal (under 0.15 s). A second program, whose main calls every function
//                     once, shows the cost of compiling all of them.
// The printed sum is computed here too, and a run counts only when it prints it (ours: "USER\t...").
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kFunctions = 500;
constexpr int kArgument = 10;
constexpr int kRuns = 7;
constexpr int kWarmups = 2;
constexpr double kGoalSeconds = 0.15;
const int kFewCalled[] = {1, 250, 499};

// The work of function `k` with the argument n, as every generated program does it.
int function_result(int k, int n) {
    int total = k % 13;
    while (n > 0) {
        total += (n * k) % 11;
        --n;
    }
    if (total > 100) total -= 100;
    return total + static_cast<int>(("w" + std::to_string(total)).size());
}

// The indices of the functions main calls.
std::vector<int> called(bool all) {
    std::vector<int> indices;
    if (all)
        for (int k = 0; k < kFunctions; ++k) indices.push_back(k);
    else
        indices.assign(std::begin(kFewCalled), std::end(kFewCalled));
    return indices;
}

int expected_sum(bool all) {
    int sum = 0;
    for (int k : called(all)) sum += function_result(k, kArgument);
    return sum;
}

// One language's program text: the functions, then main.
struct Language {
    const char* label;
    const char* file_stem;  // the generated file's name (Lua 5.4 and LuaJIT share theirs)
    const char* program;    // the peer's executable, or null for ours
    const char* extension;
    std::string (*function)(int k);
    std::string (*main_part)(const std::vector<int>& calls);
};

std::string ours_function(int k) {
    std::string K = std::to_string(k);
    return "method work_" + K + "(int n) returns int\n  int total = " + K + " % 13\n  loop n > 0\n" +
           "    total += (n * " + K + ") % 11\n    n--\n  end\n  if total > 100\n    total -= 100\n  end\n" +
           "  return total + length(\"w\" + total)\nend\n";
}

std::string ours_main(const std::vector<int>& calls) {
    std::string text = "int sum = 0\n";
    for (int k : calls) text += "sum += work_" + std::to_string(k) + "(" + std::to_string(kArgument) + ")\n";
    return text + "print \"sum \", sum\n";
}

// Global functions in Lua: a chunk holds at most 200 locals.
std::string lua_function(int k) {
    std::string K = std::to_string(k);
    return "function work_" + K + "(n)\n  local total = " + K + " % 13\n  while n > 0 do\n" + "    total = total + (n * " +
           K + ") % 11\n    n = n - 1\n  end\n  if total > 100 then\n    total = total - 100\n  end\n" +
           "  return total + #(\"w\" .. total)\nend\n";
}

std::string lua_main(const std::vector<int>& calls) {
    std::string text = "local sum = 0\n";
    for (int k : calls)
        text += "sum = sum + work_" + std::to_string(k) + "(" + std::to_string(kArgument) + ")\n";
    return text + "print(\"sum \" .. string.format(\"%d\", sum))\n";
}

std::string node_function(int k) {
    std::string K = std::to_string(k);
    return "function work_" + K + "(n) {\n  let total = " + K + " % 13;\n  while (n > 0) {\n" + "    total += (n * " + K +
           ") % 11;\n    n--;\n  }\n  if (total > 100) {\n    total -= 100;\n  }\n" +
           "  return total + (\"w\" + total).length;\n}\n";
}

std::string node_main(const std::vector<int>& calls) {
    std::string text = "let sum = 0;\n";
    for (int k : calls) text += "sum += work_" + std::to_string(k) + "(" + std::to_string(kArgument) + ");\n";
    return text + "console.log(\"sum \" + sum);\n";
}

std::string program_text(const Language& language, bool all) {
    std::string text;
    for (int k = 0; k < kFunctions; ++k) text += language.function(k);
    return text + language.main_part(called(all));
}

size_t line_count(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

struct Row {
    std::string label;
    bool installed = true;
    size_t lines = 0;
    bench::Measure few = {}, all = {};
};

void print_figure(const bench::Measure& measure) {
    if (measure.ok)
        std::printf("  %7.3f s %7.3f s %7.1f MiB", measure.seconds, measure.cpu_seconds, measure.peak_mib);
    else
        std::printf("  FAILED: %s", measure.failure.c_str());
}

// Ours over the fastest peer that ran, naming it; "-" when there is none.
void print_ratio(const char* what, const std::vector<Row>& rows, bench::Measure Row::*figure) {
    const Row& ours = rows.front();
    const Row* fastest = nullptr;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].installed && (rows[i].*figure).ok &&
            (!fastest || (rows[i].*figure).seconds < (fastest->*figure).seconds))
            fastest = &rows[i];
    if (!(ours.*figure).ok || !fastest) {
        std::printf("  ours / fastest peer, %s: no ratio (a run failed or no peer is installed)\n", what);
        return;
    }
    std::printf("  ours / fastest peer, %s: wall time %.1fx (%s), peak memory %.1fx\n", what,
                (ours.*figure).seconds / (fastest->*figure).seconds, fastest->label.c_str(),
                (ours.*figure).peak_mib / (fastest->*figure).peak_mib);
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("jit_start_bench");

    const Language languages[] = {{"quorel2 (source)", "ours", nullptr, ".u", ours_function, ours_main},
                                  {"lua5.4", "lua", "lua5.4", ".lua", lua_function, lua_main},
                                  {"luajit", "lua", "luajit", ".lua", lua_function, lua_main},
                                  {"node", "node", "node", ".js", node_function, node_main}};
    std::vector<Row> rows;
    std::vector<bench::Command> commands;
    std::vector<bench::Measure Row::*> figures;  // per command: the figure of its row it fills
    std::vector<size_t> command_rows;
    for (const Language& language : languages) {
        Row row{language.label};
        std::string executable = bench::quorel2_path();
        if (language.program) {
            executable = bench::find_program(language.program);
            row.installed = !executable.empty();
        }
        for (bool all : {false, true}) {
            std::string text = program_text(language, all);
            if (!all) row.lines = line_count(text);
            std::string path = folder + "/" + (all ? "all_" : "few_") + language.file_stem + language.extension;
            if (!bench::write_text(path, text)) {
                std::printf("could not write %s\n", path.c_str());
                bench::remove_folder(folder);
                return 1;
            }
            if (!row.installed) continue;
            std::string sum_line = "sum " + std::to_string(expected_sum(all));
            if (language.program)
                commands.push_back({{executable, path}, sum_line});
            else
                commands.push_back({{executable, "--renderer", "none", "--output", "stdout", path}, "USER\t" + sum_line});
            figures.push_back(all ? &Row::all : &Row::few);
            command_rows.push_back(rows.size());
        }
        rows.push_back(row);
    }

    std::vector<bench::Measure> measures = bench::measure_in_turn(commands, kRuns, kWarmups);
    for (size_t i = 0; i < measures.size(); ++i) rows[command_rows[i]].*figures[i] = measures[i];

    std::printf("start of a generated program of %d functions, run from source as a whole process; median of %d "
                "runs after %d warm-ups (spawn to exit; peak = VmHWM at exit)\n",
                kFunctions, kRuns, kWarmups);
    bench::print_machine_load();
    std::printf("  %-18s %6s  %-29s  %s\n", "", "lines", "main calls 3: wall, cpu, peak", "main calls all 500");
    for (const Row& row : rows) {
        if (!row.installed) {
            std::printf("  %-18s peer not installed\n", row.label.c_str());
            continue;
        }
        std::printf("  %-18s %6zu", row.label.c_str(), row.lines);
        print_figure(row.few);
        print_figure(row.all);
        std::printf("\n");
    }
    print_ratio("main calls 3", rows, &Row::few);
    print_ratio("main calls all", rows, &Row::all);
    const Row& ours = rows.front();
    if (ours.few.ok && ours.all.ok) {
        bool met = ours.few.seconds < kGoalSeconds && ours.all.seconds < kGoalSeconds;
        std::printf("  goal: a %zu-line script starts and runs in under %.2f s in all: %s (%.3f s, %.3f s)\n",
                    ours.lines, kGoalSeconds, met ? "met" : "NOT met", ours.few.seconds, ours.all.seconds);
    }
    bench::remove_folder(folder);
    return ours.few.ok && ours.all.ok ? 0 : 1;
}

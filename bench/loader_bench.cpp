// Times the script loader on the script test corpus, the start-up of a program compiled ahead of time
// and the compile of a large program; run by hand after a build with -DQUOREL_BENCH=ON:
//   loader_bench   prints the time to parse, generate and compile to machine code per 1,000 lines of
//                  the corpus's runnable scripts, the mean wall time of running the compiled hello
//                  program (tools/quorelc) from exec to exit, start-up and shutdown included, and the
//                  median wall time of three compiles of a generated 20,000-line program with
//                  tools/quorelc beside the C compiler (cc -O2) building the same functions written in
//                  C, in the same rounds, with the goal (under 4 s). Each compiled program must print
//                  its sum, which this bench computes too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/library_globals.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the script's expected output says it runs (no "# exit:" other than 0).
bool runs(const fs::path& script) {
    std::string expected = read_file(fs::path(script).replace_extension(".expected"));
    return expected.rfind("# exit:", 0) != 0 || expected.rfind("# exit: 0", 0) == 0;
}

void bench_jit() {
    size_t lines = 0;
    double seconds = 0;
    int scripts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(QUOREL_SCRIPT_DIR)) {
        if (entry.path().extension() != ".u" || !runs(entry.path())) continue;
        std::string text = read_file(entry.path());
        Layer* layer = new Layer;
        auto start = Clock::now();
        bool loaded = load_script_text(*layer, text, entry.path().filename().string(),
                                       entry.path().parent_path().u16string()) == ScriptLoad::LOADED;
        if (loaded && loaded_symbol(*layer, "main__i__v")) {  // the lookup makes the machine code
            seconds += seconds_since(start);
            lines += static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            ++scripts;
        }
        set_current_layer(nullptr);
        forget_loaded_script(layer);
        delete layer;
    }
    std::printf("jit: %d scripts, %zu lines, %.2f ms per 1,000 lines\n", scripts, lines,
                lines ? seconds * 1e6 / static_cast<double>(lines) : 0.0);
}

void bench_compiled_start() {
    std::string folder = bench::make_private_folder("loader_bench");
    std::string program = folder + "/hello";
    std::string messages;
    if (!bench::compile_script(QUOREL_SCRIPT_DIR "/loading/hello.u", program, &messages)) {
        std::printf("compiled start: the program could not be built: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return;
    }
    constexpr int kRuns = 10;
    double seconds = 0;
    for (int i = 0; i < kRuns; ++i) {
        bench::ChildRun run = bench::run_child({program, "--renderer", "none"});
        if (!run.exited || run.exit_code != 0) {
            std::printf("compiled start: the program failed (exit %d): %s\n", run.exit_code, run.err.c_str());
            bench::remove_folder(folder);
            return;
        }
        seconds += run.seconds;
    }
    std::printf("compiled start: %.2f ms per run (exec to exit)\n", seconds * 1e3 / kRuns);
    bench::remove_folder(folder);
}

// The large program: functions of 11 lines (a local, arithmetic, a loop, an if and a string), a main
// calling every seventh of them and printing the sum.
constexpr int kLargeFunctions = 1818;
constexpr int kCallStep = 7;
constexpr double kCompileGoalSeconds = 4.0;

int large_function_result(int k) {
    int total = k % 13;
    for (int n = 10; n > 0; --n) total += (n * k) % 11;
    if (total > 100) total -= 100;
    return total + static_cast<int>(("w" + std::to_string(total)).size());
}

std::string large_script() {
    std::string text;
    for (int k = 0; k < kLargeFunctions; ++k) {
        std::string K = std::to_string(k);
        text += "method work_" + K + "(int n) returns int\n  int total = " + K + " % 13\n  loop n > 0\n" +
                "    total += (n * " + K + ") % 11\n    n--\n  end\n  if total > 100\n    total -= 100\n  end\n" +
                "  return total + length(\"w\" + total)\nend\n";
    }
    text += "int sum = 0\n";
    for (int k = 0; k < kLargeFunctions; k += kCallStep) text += "sum += work_" + std::to_string(k) + "(10)\n";
    return text + "print \"sum \", sum\n";
}

std::string large_c_program() {
    std::string text = "#include <stdio.h>\n#include <string.h>\n";
    for (int k = 0; k < kLargeFunctions; ++k) {
        std::string K = std::to_string(k);
        text += "static int work_" + K + "(int n) {\n  int total = " + K + " % 13;\n  while (n > 0) {\n" +
                "    total += (n * " + K + ") % 11;\n    n--;\n  }\n  if (total > 100) {\n    total -= 100;\n  }\n" +
                "  char w[16];\n  snprintf(w, sizeof w, \"w%d\", total);\n  return total + (int)strlen(w);\n}\n";
    }
    text += "int main(void) {\n  int sum = 0;\n";
    for (int k = 0; k < kLargeFunctions; k += kCallStep) text += "  sum += work_" + std::to_string(k) + "(10);\n";
    return text + "  printf(\"sum %d\\n\", sum);\n  return 0;\n}\n";
}

void bench_compile_ahead() {
    std::string folder = bench::make_private_folder("loader_bench_compile");
    std::string script = folder + "/large.u";
    std::string c_source = folder + "/large.c";
    std::string text = large_script();
    if (!bench::write_text(script, text) || !bench::write_text(c_source, large_c_program())) {
        std::printf("compile: the programs could not be written\n");
        bench::remove_folder(folder);
        return;
    }
    int sum = 0;
    for (int k = 0; k < kLargeFunctions; k += kCallStep) sum += large_function_result(k);
    const std::string expected = "sum " + std::to_string(sum);
    std::vector<double> ours, peer;
    bool peer_ok = !bench::find_program("cc").empty();
    std::string failure;
    for (int round = 0; round < 3 && failure.empty(); ++round) {
        bench::ChildRun run = bench::run_child({QUOREL_SOURCE_DIR "/tools/quorelc", "--bin", QUOREL_BIN_DIR, "-o",
                                                folder + "/large", script});
        bench::ChildRun result = bench::run_child({folder + "/large", "--renderer", "none", "--output", "stdout"});
        if (!run.exited || run.exit_code != 0 || !bench::has_line(result.out, "USER\t" + expected))
            failure = run.err.substr(0, 400) + result.out.substr(0, 200);
        ours.push_back(run.seconds);
        if (!peer_ok) continue;
        bench::ChildRun c_run = bench::run_child({"cc", "-O2", "-o", folder + "/large_c", c_source});
        bench::ChildRun c_result = bench::run_child({folder + "/large_c"});
        peer_ok = c_run.exited && c_run.exit_code == 0 && bench::has_line(c_result.out, expected);
        peer.push_back(c_run.seconds);
    }
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    std::printf("compile ahead of time, %zu lines, median of 3:\n", lines);
    bench::print_machine_load();
    if (!failure.empty()) {
        std::printf("  quorelc FAILED: %s\n", failure.c_str());
        bench::remove_folder(folder);
        return;
    }
    double median = bench::median(ours);
    std::printf("  quorelc   %7.2f s\n", median);
    if (peer_ok)
        std::printf("  cc -O2    %7.2f s   ours / peer %.1fx\n", bench::median(peer), median / bench::median(peer));
    else
        std::printf("  cc -O2    peer not installed or failed\n");
    std::printf("  goal: under %.0f s: %s\n", kCompileGoalSeconds, median < kCompileGoalSeconds ? "met" : "NOT met");
    bench::remove_folder(folder);
}

}  // namespace

int main(int argc, char** argv) {
    // "compile" runs the compile of the large program alone.
    bool compile_only = argc > 1 && std::string(argv[1]) == "compile";
    if (!compile_only) {
        bench_jit();
        bench_compiled_start();
    }
    bench_compile_ahead();
    return 0;
}

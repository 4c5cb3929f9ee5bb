// Times the script loader on the script test corpus, and the start-up of a program compiled ahead of
// time; run by hand after a build with -DQUOREL_BENCH=ON:
//   loader_bench   prints the time to parse, generate and compile to machine code per 1,000 lines of
//                  the corpus's runnable scripts, and the mean wall time of running the compiled
//                  hello program (tools/quorelc) from exec to exit, start-up and shutdown included.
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

}  // namespace

int main() {
    bench_jit();
    bench_compiled_start();
    return 0;
}

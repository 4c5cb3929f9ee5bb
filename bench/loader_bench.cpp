// Times the script loader on the script test corpus, and the start-up of a program compiled ahead of
// time; run by hand after a build with -DQUOREL_BENCH=ON:
//   loader_bench   prints the time to parse, generate and compile to machine code per 1,000 lines of
//                  the corpus's runnable scripts, and the mean wall time of running the compiled
//                  hello program (tools/quorelc) from exec to exit, start-up and shutdown included.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Runs a program with its standard streams sent to /dev/null (no shell); its exit status, or -1.
int run_quietly(const std::vector<std::string>& command) {
    std::fflush(nullptr);  // the child must not write out what this process buffered
    pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void bench_compiled_start() {
    fs::path folder = fs::temp_directory_path() / ("loader_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string program = (folder / "hello").string();
    if (run_quietly({QUOREL_SOURCE_DIR "/tools/quorelc", "--bin", QUOREL_BIN_DIR, "-o", program,
                     QUOREL_SCRIPT_DIR "/loading/hello.u"}) != 0) {
        std::printf("compiled start: the program could not be built\n");
        fs::remove_all(folder);
        return;
    }
    constexpr int kRuns = 10;
    auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) run_quietly({program, "--renderer", "none"});
    std::printf("compiled start: %.2f ms per run (exec to exit)\n", seconds_since(start) * 1e3 / kRuns);
    fs::remove_all(folder);
}

}  // namespace

int main() {
    bench_jit();
    bench_compiled_start();
    return 0;
}

// Start of the user interface to its first frame, beside the bare runtime's; run by hand after a
// build with -DQUOREL_BENCH=ON, on an X display (tests/window/run_with_desktop.sh gives one):
//   tests/window/run_with_desktop.sh build/bin/ui_start_bench
// It runs build/bin/orvelle (which starts build/bin/orvelleengine beside itself, as a user's start
// does) and a one-window program of the runtime that prints on its first frame, in turn, 12 times
// each (2 warm-ups, 10 measured), in a fake HOME of its own, and prints the median and slowest wall
// time from spawn to the line each prints once its first frame is drawn, beside the goal of the
// first frame within 1 s of start, engine start included. Every user interface run is a first start
// of a new user (its data folder goes before it); after each run the program is closed as its
// window would be, and the engine it started is ended before the next run.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "line_child.h"
#include "monotonic_clock.h"

namespace {

constexpr int kRuns = 10;
constexpr int kWarmups = 2;
constexpr double kGoalMs = 1000;
constexpr int kHangMs = 30000;
const char* const kFirstFrameLine = "USER\t[SYS] - First frame drawn";
const char* const kPeerLine = "USER\tfirst frame";

// A window that tells its first frame the way the user interface does: a timer started at the end
// of main fires in the update pass of the first frame, after its drawing.
const char* const kPeerScript =
    "define timer_oneshot first_frame\n"
    "  .interval = 1\n"
    "  method on_timer()\n"
    "    println(\"first frame\")\n"
    "  end\n"
    "end\n"
    "instance first_frame teller\n"
    "end\n"
    "teller.start()\n";

struct Row {
    std::string label;
    std::vector<std::string> argv;
    std::string line;
    std::vector<double> ms;
    std::string failure;
};

// One run: spawn to the first-frame line in ms, or -1 with the failure.
double run_once(Row& row, const std::string& engine) {
    if (std::system("rm -rf \"$HOME/.local/share/Vosk\"") != 0) {
        row.failure = "the data folder could not be removed";
        return -1;
    }
    bench::LineChild child;
    double started = bench::monotonic_seconds();
    if (!bench::start_line_child(child, row.argv, false, true)) {
        row.failure = "the program did not start";
        return -1;
    }
    bool seen = bench::wait_for_line(child, row.line, false, kHangMs);
    double ms = (bench::monotonic_seconds() - started) * 1e3;
    bench::end_line_child(child, true, kHangMs);
    if (!seen) {
        row.failure = "no first-frame line";
        return -1;
    }
    // Closed this soon after its start, the user interface may tell the engine to shut down before
    // the engine listens; the engine, and a user interface it may have started meanwhile, are ended
    // here so that every run starts alone.
    if (!engine.empty() && !(bench::end_programs(engine, kHangMs) && bench::end_programs(row.argv[0], kHangMs))) {
        row.failure = "the engine did not end";
        return -1;
    }
    return ms;
}

}  // namespace

int main() {
    if (!std::getenv("DISPLAY")) {
        std::printf("ui_start_bench needs an X display: tests/window/run_with_desktop.sh build/bin/ui_start_bench\n");
        return 1;
    }
    std::string bin = QUOREL_BIN_DIR;
    std::string folder = bench::make_work_folder("ui_start_bench");
    std::string messages;
    std::string peer = folder + "/first_frame";
    if (!bench::write_text(folder + "/first_frame.u", kPeerScript) ||
        !bench::compile_script(folder + "/first_frame.u", peer, &messages)) {
        std::printf("the runtime's program could not be compiled: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return 1;
    }
    if (!bench::enter_fake_home(folder + "/home", "")) {
        bench::remove_folder(folder);
        return 1;
    }
    std::string engine = bin + "/orvelleengine";
    Row ui{"orvelle", {bin + "/orvelle", "--output", "stdout"}, kFirstFrameLine, {}, ""};
    Row bare{"runtime", {peer, "--output", "stdout"}, kPeerLine, {}, ""};
    std::vector<Row*> rows = {&ui, &bare};
    for (int i = 0; i < kRuns + kWarmups; ++i)
        for (Row* row : rows) {
            if (!row->failure.empty()) continue;
            double ms = run_once(*row, row == &ui ? engine : "");
            if (ms >= 0 && i >= kWarmups) row->ms.push_back(ms);
        }

    std::printf("start to first frame, median and slowest of %d runs after %d warm-ups (spawn to the line the "
                "program prints after its first frame)\n",
                kRuns, kWarmups);
    bench::print_machine_load();
    for (Row* row : rows) {
        if (!row->failure.empty()) {
            std::printf("  %-8s FAILED: %s\n", row->label.c_str(), row->failure.c_str());
            continue;
        }
        std::printf("  %-8s %8.1f ms median %8.1f ms slowest\n", row->label.c_str(), bench::median(row->ms),
                    *std::max_element(row->ms.begin(), row->ms.end()));
    }
    bool ok = ui.failure.empty() && bare.failure.empty();
    if (ok)
        std::printf("  the user interface takes %.1f ms more than the bare window; goal: the first frame within "
                    "%.0f ms of start, engine start included: %s\n",
                    bench::median(ui.ms) - bench::median(bare.ms), kGoalMs,
                    bench::median(ui.ms) < kGoalMs ? "within" : "NOT within");
    chdir("/");
    bench::remove_folder(folder);
    return ok ? 0 : 1;
}

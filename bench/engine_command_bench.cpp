// The engine's answer time and size, as the user interface meets them; run by hand after a build with
// -DQUOREL_BENCH=ON:
//   engine_command_bench [TRACKS]   compiles the engine (apps/engine/engine.u, strict) and the bench's client
//                   (bench/engine_command_client.u, the user interface's side: it registers the
//                   receiver service, waits until the engine has taken up its scanned library, then
//                   sends cmd=sync and waits for eng=sync, one command at a time, timing each round
//                   trip with the runtime's clock), writes a library of TRACKS (10,000 unless given;
//                   100,000 is the size of the memory goal's library) generated tracks into a
//                   fake HOME's music folder, and starts there the engine (no-gui, 20 frames a second
//                   as it runs; the scanner program of this build beside it) and the client, which
//                   ends the engine with the shutdown text once it has its round trips. Four runs (one
//                   warm-up: the first scan) of 40 round trips; prints the median of the runs' median
//                   round trips and their slowest beside the goal (a command acknowledged within
//                   50 ms), and the engine's peak resident memory with the library beside its goal
//                   (under 150 MiB). The runs go without a display; then as many again on a desktop
//                   (DISPLAY naming a private Xvfb, as the user interface starts the engine there), whose
//                   memory is printed beside: the engine opens no window, so the display must add
//                   nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "private_display.h"

namespace {

constexpr int kRuns = 3;
constexpr int kWarmups = 1;
constexpr int kRoundTrips = 40;
constexpr int kDefaultTracks = 10000;
constexpr double kGoalMs = 50;
constexpr double kGoalMib = 150;

// One engine with one client; the client's line "round trips N median M ms slowest S ms".
bench::EngineRun run_once(const std::string& engine, const std::string& client) {
    bench::EngineRun run;
    bench::ChildRun engine_run;
    std::thread engine_thread(
        [&] { engine_run = bench::run_child({engine, "--renderer", "null", "--output", "stdout", "no-gui"}); });
    bench::ChildRun client_run = bench::run_child(
        {client, "--renderer", "null", "--output", "stdout", "count=" + std::to_string(kRoundTrips), "wait_scan=1"});
    engine_thread.join();
    int count = bench::read_round_trips(client_run.out, &run);
    if (client_run.out.find("scan reported: local-scan-done") == std::string::npos) {
        run.failure = "the engine did not report its library scan taken up";
        return run;
    }
    if (!client_run.exited || client_run.exit_code != 0 || count != kRoundTrips) {
        run.failure = "the client did not report its round trips (exit " + std::to_string(client_run.exit_code) + ")";
        return run;
    }
    bench::finish_engine_run(engine_run, &run);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int tracks = argc > 1 ? std::atoi(argv[1]) : kDefaultTracks;
    if (tracks <= 0) {
        std::printf("usage: engine_command_bench [TRACKS]\n");
        return 2;
    }
    std::string folder = bench::make_work_folder("engine_command_bench");
    std::string engine, client;
    if (!bench::prepare_engine_bench(folder, &engine, &client)) return 1;
    std::string source = QUOREL_SOURCE_DIR;
    // The engine finds the scanner beside itself only.
    std::string scanner = std::string(QUOREL_BIN_DIR) + "/orvellescanner";
    bench::ChildRun made = bench::run_child({"python3", source + "/tests/apps/fixtures/make_library.py",
                                             folder + "/home/Music/library", "--count",
                                             std::to_string(tracks)});
    if (symlink(scanner.c_str(), (folder + "/orvellescanner").c_str()) != 0 || !made.exited || made.exit_code != 0) {
        std::printf("the library or the scanner beside the engine could not be made: %s\n", made.err.c_str());
        chdir("/");
        bench::remove_folder(folder);
        return 1;
    }
    setenv("DISPLAY", "", 1);
    unsetenv("WAYLAND_DISPLAY");
    bench::EngineFigures figures = bench::run_engine_bench(kWarmups, kRuns, run_once, engine, client);
    std::string why;
    bench::PrivateDisplay desktop = bench::start_private_display(&why);
    bench::EngineFigures on_desktop;
    if (desktop.running()) {
        setenv("DISPLAY", desktop.name.c_str(), 1);
        on_desktop = bench::run_engine_bench(0, kRuns, run_once, engine, client);
        bench::stop_private_display(&desktop);
    }
    std::printf("the engine answering the user interface: %d round trips of cmd=sync per run, %d runs after %d "
                "warm-up (engine at 20 frames a second, a library of %d generated tracks, timed once it is taken up), "
                "without display\n",
                kRoundTrips, kRuns, kWarmups, tracks);
    if (!why.empty())
        std::printf("  on a desktop: not measured (%s)\n", why.c_str());
    else if (!on_desktop.failure.empty())
        std::printf("  on a desktop: FAILED: %s\n", on_desktop.failure.c_str());
    else
        std::printf("  on a desktop: engine peak resident %6.1f MiB beside %6.1f MiB without display (%.2fx); goal: "
                    "under %.0f MiB: %s\n",
                    on_desktop.engine_mib, figures.engine_mib,
                    figures.engine_mib > 0 ? on_desktop.engine_mib / figures.engine_mib : 0.0, kGoalMib,
                    on_desktop.engine_mib < kGoalMib ? "within" : "NOT within");
    const std::string memory_what = "with a " + std::to_string(tracks) + "-track library, without display";
    int status = bench::report_engine_figures(folder, figures, "round trip", memory_what.c_str(), kGoalMs, kGoalMib);
    return status != 0 || !on_desktop.failure.empty() ? 1 : 0;
}

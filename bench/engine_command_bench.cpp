// The engine's answer time and size, as the user interface meets them; run by hand after a build with
// -DQUOREL_BENCH=ON:
//   engine_command_bench   compiles the engine (apps/engine/engine.u, strict) and the bench's client
//                   (bench/engine_command_client.u, the user interface's side: it registers the
//                   receiver service, waits until the engine has taken up its scanned library, then
//                   sends cmd=sync and waits for eng=sync, one command at a time, timing each round
//                   trip with the runtime's clock), writes a library of 10,000 generated tracks into a
//                   fake HOME's music folder, and starts there the engine (no-gui, 20 frames a second
//                   as it runs; the scanner program of this build beside it) and the client, which
//                   ends the engine with the shutdown text once it has its round trips. Four runs (one
//                   warm-up: the first scan) of 40 round trips; prints the median of the runs' median
//                   round trips and their slowest beside the goal (a command acknowledged within
//                   50 ms), and the engine's peak resident memory with the library beside its goal
//                   (under 150 MiB).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kRuns = 3;
constexpr int kWarmups = 1;
constexpr int kRoundTrips = 40;
constexpr int kLibraryTracks = 10000;
constexpr double kGoalMs = 50;
constexpr double kGoalMib = 150;

struct Run {
    bool ok = false;
    std::string failure;
    double median_ms = 0;
    double slowest_ms = 0;
    double engine_mib = 0;
};

// One engine with one client; the client's line "round trips N median M ms slowest S ms".
Run run_once(const std::string& engine, const std::string& client) {
    Run run;
    bench::ChildRun engine_run;
    std::thread engine_thread(
        [&] { engine_run = bench::run_child({engine, "--renderer", "null", "--output", "stdout", "no-gui"}); });
    bench::ChildRun client_run = bench::run_child(
        {client, "--renderer", "null", "--output", "stdout", "count=" + std::to_string(kRoundTrips), "wait_scan=1"});
    engine_thread.join();
    std::istringstream lines(client_run.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        if (std::sscanf(line.c_str(), "USER\tround trips %d median %lf ms slowest %lf ms", &count, &run.median_ms,
                        &run.slowest_ms) == 3)
            break;
    if (client_run.out.find("scan reported: local-scan-done") == std::string::npos) {
        run.failure = "the engine did not report its library scan taken up";
        return run;
    }
    if (!client_run.exited || client_run.exit_code != 0 || count != kRoundTrips) {
        run.failure = "the client did not report its round trips (exit " + std::to_string(client_run.exit_code) + ")";
        return run;
    }
    if (!engine_run.exited || engine_run.exit_code != 0) {
        run.failure = "the engine did not end with status 0 on the shutdown text";
        return run;
    }
    run.engine_mib = static_cast<double>(engine_run.peak_kib) / 1024.0;
    run.ok = true;
    return run;
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("engine_command_bench");
    std::string engine = folder + "/orvelleengine";
    std::string client = folder + "/engine_command_client";
    std::string source = QUOREL_SOURCE_DIR;
    std::string messages;
    if (!bench::compile_script(source + "/apps/engine/engine.u", engine, &messages,
                               {"--strict", "-I", source + "/apps"}) ||
        !bench::compile_script(source + "/bench/engine_command_client.u", client, &messages,
                               {"--strict", "-I", source + "/apps"})) {
        std::printf("a program could not be compiled: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return 1;
    }
    if (!bench::enter_fake_home(folder + "/home", QUOREL_BIN_DIR)) {
        std::perror("fake HOME");
        bench::remove_folder(folder);
        return 1;
    }
    // The engine finds the scanner beside itself only.
    std::string scanner = std::string(QUOREL_BIN_DIR) + "/orvellescanner";
    bench::ChildRun made = bench::run_child({"python3", source + "/tests/apps/fixtures/make_library.py",
                                             folder + "/home/Music/library", "--count",
                                             std::to_string(kLibraryTracks)});
    if (symlink(scanner.c_str(), (folder + "/orvellescanner").c_str()) != 0 || !made.exited || made.exit_code != 0) {
        std::printf("the library or the scanner beside the engine could not be made: %s\n", made.err.c_str());
        chdir("/");
        bench::remove_folder(folder);
        return 1;
    }
    std::vector<double> medians, slowest, sizes;
    std::string failure;
    for (int i = 0; i < kWarmups + kRuns && failure.empty(); ++i) {
        Run run = run_once(engine, client);
        if (!run.ok) failure = run.failure;
        if (run.ok && i >= kWarmups) {
            medians.push_back(run.median_ms);
            slowest.push_back(run.slowest_ms);
            sizes.push_back(run.engine_mib);
        }
    }
    std::printf("the engine answering the user interface: %d round trips of cmd=sync per run, %d runs after %d "
                "warm-up (engine at 20 frames a second, a library of %d generated tracks, timed once it is taken up)\n",
                kRoundTrips, kRuns, kWarmups, kLibraryTracks);
    bench::print_machine_load();
    chdir("/");
    bench::remove_folder(folder);
    if (!failure.empty()) {
        std::printf("  FAILED: %s\n", failure.c_str());
        return 1;
    }
    double worst = 0;
    for (double t : slowest) worst = t > worst ? t : worst;
    double round_trip = bench::median(medians);
    double size = bench::median(sizes);
    std::printf("  round trip median %6.1f ms, slowest %6.1f ms; goal: acknowledged within %.0f ms: %s\n", round_trip,
                worst, kGoalMs, round_trip < kGoalMs ? "within" : "NOT within");
    std::printf("  engine peak resident %6.1f MiB with the library; goal: under %.0f MiB with a 10,000-track "
                "library: %s\n",
                size, kGoalMib, size < kGoalMib ? "within" : "NOT within");
    return 0;
}

// The engine under a flood, as the user interface meets it; run by hand after a build with
// -DQUOREL_BENCH=ON:
//   engine_flood_bench   compiles the engine (apps/engine/engine.u, strict) and the bench's client
//                   (bench/engine_command_client.u), starts in a fake HOME the engine (no-gui, 20
//                   frames a second as it runs, an empty library) and two clients: one floods the
//                   engine with 20,000 commands of the user interface's mix (volume, queue,
//                   transport, seek: most store a setting or a queue row), the other, the user
//                   interface, times 200 round trips of cmd=sync one at a time meanwhile, then sends
//                   a set-track-queue of 100,000 ids for the local source and one for the store's,
//                   and ends the engine once the sync after them is answered. Three runs after one
//                   warm-up; prints the median of the runs' median round trips and their slowest
//                   beside the goal (a command acknowledged within 50 ms), and the engine's peak
//                   resident memory beside its goal (under 150 MiB).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "bench_support.h"

namespace {

constexpr int kRuns = 3;
constexpr int kWarmups = 1;
constexpr int kRoundTrips = 200;
constexpr int kFlood = 20000;
constexpr int kQueueIds = 100000;
constexpr double kGoalMs = 50;
constexpr double kGoalMib = 150;

bench::EngineRun run_once(const std::string& engine, const std::string& client) {
    bench::EngineRun run;
    bench::ChildRun engine_run, flood_run;
    std::thread engine_thread(
        [&] { engine_run = bench::run_child({engine, "--renderer", "null", "--output", "stdout", "no-gui"}); });
    std::thread flood_thread([&] {
        flood_run = bench::run_child({client, "--renderer", "null", "--output", "stdout", "flood=" + std::to_string(kFlood)});
    });
    bench::ChildRun client_run =
        bench::run_child({client, "--renderer", "null", "--output", "stdout", "count=" + std::to_string(kRoundTrips),
                          "queue=" + std::to_string(kQueueIds)});
    flood_thread.join();
    engine_thread.join();
    int count = bench::read_round_trips(client_run.out, &run);
    if (flood_run.out.find("flooded " + std::to_string(kFlood)) == std::string::npos) {
        run.failure = "the flooding client did not send its flood";
        return run;
    }
    if (!client_run.exited || client_run.exit_code != 0 || count != kRoundTrips ||
        client_run.out.find("queues sent") == std::string::npos) {
        run.failure = "the client did not report its round trips and queues (exit " +
                      std::to_string(client_run.exit_code) + ")";
        return run;
    }
    bench::finish_engine_run(engine_run, &run);
    return run;
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("engine_flood_bench");
    std::string engine, client;
    if (!bench::prepare_engine_bench(folder, &engine, &client)) return 1;
    bench::EngineFigures figures = bench::run_engine_bench(kWarmups, kRuns, run_once, engine, client);
    std::printf("the engine under a flood: %d round trips of cmd=sync per run while another peer floods it with %d "
                "commands, then set-track-queues of %d ids; %d runs after %d warm-up (engine at 20 frames a second)\n",
                kRoundTrips, kFlood, kQueueIds, kRuns, kWarmups);
    return bench::report_engine_figures(folder, figures, "sync round trip during the flood:", "after the flood and the queues", kGoalMs, kGoalMib);
}

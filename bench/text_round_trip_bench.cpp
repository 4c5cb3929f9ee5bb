// The round trip of a text between two programs at 20 frames a second, as a command of the user
// interface reaches the engine and the engine's acknowledgement comes back; run by hand after a
// build with -DQUOREL_BENCH=ON:
//   text_round_trip_bench [EARLIER_BIN]
// runs bench/scripts/text_round_trip.u from source as two programs: an echo (answering each text
// from a 5 ms one-shot timer, as the message endpoint's processor does) and a ping that sends the
// texts one after the other and prints each round trip, from its send to the answer's on_receive.
// Prints the median and the slowest beside the goal: a command is acknowledged within 50 ms.
// EARLIER_BIN, a copy of an earlier build's bin folder (its quorel2 and libraries, found through
// LD_LIBRARY_PATH), is measured the same way in the same run, for a figure before and after.
// Both programs run with the same private XDG_RUNTIME_DIR, so they meet only each other.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace {

constexpr int kTexts = 42;
constexpr int kWarmups = 2;  // the first round trips also set up the channel
constexpr double kGoalMs = 50;

const std::string kScript = QUOREL_SOURCE_DIR "/bench/scripts/text_round_trip.u";

// The figures of one build, or what failed.
struct RoundTrips {
    std::vector<double> ms;
    std::string failure;
};

// Starts the echo in the background, its output thrown away; -1 when it could not be started.
pid_t start_echo(const std::string& quorel2, const std::vector<std::string>& extra_env) {
    std::vector<std::string> argv = {quorel2, "--renderer", "null", "--output", "stdout", kScript, "echo"};
    std::vector<std::string> env_text(extra_env);
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);  // the first entry of a name wins
    std::vector<char*> args, env;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// The round trips measured with that quorel2, the warm-up ones left out.
RoundTrips measure(const std::string& quorel2, const std::vector<std::string>& extra_env) {
    RoundTrips result;
    const pid_t echo = start_echo(quorel2, extra_env);
    if (echo < 0) {
        result.failure = "the echo could not be started";
        return result;
    }
    bench::ChildRun ping = bench::run_child(
            {quorel2, "--renderer", "null", "--output", "stdout", kScript, "ping", std::to_string(kTexts + kWarmups)},
            extra_env);
    kill(echo, SIGKILL);
    waitpid(echo, nullptr, 0);
    if (!bench::has_line(ping.out, "USER\tdone")) {
        result.failure = "the ping did not end its round trips: " + ping.out.substr(0, 400) + ping.err.substr(0, 400);
        return result;
    }
    std::istringstream lines(ping.out);
    const std::string prefix = "USER\tround trip ";
    int seen = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0 && seen++ >= kWarmups) result.ms.push_back(std::atof(line.c_str() + prefix.size()));
    return result;
}

void report(const char* label, const RoundTrips& trips) {
    if (!trips.failure.empty()) {
        std::printf("  %-14s FAILED: %s\n", label, trips.failure.c_str());
        return;
    }
    double slowest = 0;
    for (double t : trips.ms) slowest = t > slowest ? t : slowest;
    const double middle = bench::median(trips.ms);
    std::printf("  %-14s median %7.1f ms, slowest %7.1f ms; goal: within %.0f ms: %s\n", label, middle, slowest,
                kGoalMs, middle < kGoalMs ? "within" : "NOT within");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = bench::make_work_folder("text_round_trip_bench");
    const RoundTrips now = measure(bench::quorel2_path(), {});
    RoundTrips earlier;
    if (argc > 1) earlier = measure(std::string(argv[1]) + "/quorel2", {"LD_LIBRARY_PATH=" + std::string(argv[1])});
    std::printf("round trip of a text between two programs at 20 frames a second, the answer sent from a 5 ms "
                "timer; %d texts after %d warm-up\n",
                kTexts, kWarmups);
    bench::print_machine_load();
    report("this build", now);
    if (argc > 1) report("earlier build", earlier);
    bench::remove_folder(folder);
    return now.failure.empty() && earlier.failure.empty() ? 0 : 1;
}

// A play queue of 500 entries sent from one program to another as 500 packets, as the user
// interface sends a queue to the engine; run by hand after a build with -DQUOREL_BENCH=ON:
//   message_queue_bench   compiles the stand-in peer (tests/apps/peer/com_peer.u, strict, with the
//                   message endpoint of apps/common/), starts a receiver (endpoint "10", service
//                   "music_engine", 20 frames a second as the engine runs) and then a sender (endpoint
//                   "1") whose arguments are the 500 packets, and times from the sender's line saying
//                   it found the receiver to the receiver's line for the 500th packet. Seven runs (one
//                   warm-up); prints the median and the slowest beside the goal: the queue reaches the
//                   engine within 1 s.
// Both programs run with the same private XDG_RUNTIME_DIR, so they meet only each other.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace {

constexpr int kPackets = 500;
constexpr int kRuns = 6;
constexpr int kWarmups = 1;
constexpr double kGoalMs = 1000;
constexpr int kHangMs = 60000;

using Clock = std::chrono::steady_clock;

// A running program whose standard output is read line by line.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string pending;
};

bool start(Child& child, const std::vector<std::string>& argv) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int failed = posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    child.out = pipe_ends[0];
    return failed == 0;
}

void stop(Child& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
    }
    if (child.out >= 0) close(child.out);
    child = Child{};
}

// Reads until a whole line equal to `line` arrives; false at the end of the output or after the
// hang limit.
bool wait_line(Child& child, const std::string& line) {
    Clock::time_point give_up = Clock::now() + std::chrono::milliseconds(kHangMs);
    for (;;) {
        for (size_t end; (end = child.pending.find('\n')) != std::string::npos;) {
            std::string got = child.pending.substr(0, end);
            child.pending.erase(0, end + 1);
            if (got == line) return true;
        }
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count());
        if (left <= 0) return false;
        pollfd wait{child.out, POLLIN, 0};
        if (poll(&wait, 1, left) <= 0) return false;
        char chunk[65536];
        ssize_t got = read(child.out, chunk, sizeof chunk);
        if (got <= 0) return false;
        child.pending.append(chunk, static_cast<size_t>(got));
    }
}

// The sender's arguments: one packet per queue entry, as the user interface adds tracks.
std::vector<std::string> sender_arguments(const std::string& program) {
    std::vector<std::string> argv = {program, "--renderer", "null", "--output", "stdout", "id=1", "wait=music_engine"};
    for (int i = 0; i < kPackets; ++i)
        argv.push_back("packet=music_engine:2:cmd=add-to-queue&track_id=" + std::to_string(1000 + i) +
                       "&track_url=/home/user/Music/Artist " + std::to_string(i % 40) + "/Album " +
                       std::to_string(i % 12) + "/" + std::to_string(i % 15 + 1) + " Title of a track.mp3");
    return argv;
}

// One run: milliseconds from the sender finding the receiver to the last packet received; < 0 on
// failure, with what failed in `failure`.
double run_once(const std::string& program, std::string* failure) {
    Child receiver, sender;
    double ms = -1;
    if (!start(receiver, {program, "--renderer", "null", "--output", "stdout", "fps=20", "count", "id=10",
                          "service=music_engine"}) ||
        !wait_line(receiver, "USER\tregistered music_engine")) {
        *failure = "the receiver did not start";
    } else if (!start(sender, sender_arguments(program)) || !wait_line(sender, "USER\tfound music_engine")) {
        *failure = "the sender did not find the receiver";
    } else {
        Clock::time_point begin = Clock::now();
        if (wait_line(receiver, "USER\treceived " + std::to_string(kPackets)))
            ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        else
            *failure = "the receiver did not get every packet";
    }
    stop(sender);
    stop(receiver);
    return ms;
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("message_queue_bench");
    std::string program = folder + "/com_peer";
    std::string source = QUOREL_SOURCE_DIR;
    std::string messages;
    if (!bench::compile_script(source + "/tests/apps/peer/com_peer.u", program, &messages,
                               {"--strict", "-I", source + "/apps", "-I", source + "/tests/apps"})) {
        std::printf("the peer could not be compiled: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return 1;
    }
    std::vector<double> times;
    std::string failure;
    for (int i = 0; i < kWarmups + kRuns && failure.empty(); ++i) {
        double ms = run_once(program, &failure);
        if (ms >= 0 && i >= kWarmups) times.push_back(ms);
    }
    std::printf("a queue of %d packets from one program to another (receiver at 20 frames a second), %d runs "
                "after %d warm-up\n",
                kPackets, kRuns, kWarmups);
    bench::print_machine_load();
    bench::remove_folder(folder);
    if (!failure.empty()) {
        std::printf("  FAILED: %s\n", failure.c_str());
        return 1;
    }
    double slowest = 0;
    for (double t : times) slowest = t > slowest ? t : slowest;
    double middle = bench::median(times);
    std::printf("  median %8.1f ms, slowest %8.1f ms; goal: within %.0f ms: %s\n", middle, slowest, kGoalMs,
                middle < kGoalMs ? "within" : "NOT within");
    return 0;
}

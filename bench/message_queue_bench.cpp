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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "line_child.h"

namespace {

constexpr int kPackets = 500;
constexpr int kRuns = 6;
constexpr int kWarmups = 1;
constexpr double kGoalMs = 1000;
constexpr int kHangMs = 60000;

using Clock = std::chrono::steady_clock;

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
    bench::LineChild receiver, sender;
    double ms = -1;
    if (!bench::start_line_child(receiver, {program, "--renderer", "null", "--output", "stdout", "fps=20", "count",
                                            "id=10", "service=music_engine"},
                                 false, true) ||
        !bench::wait_for_line(receiver, "USER\tregistered music_engine", true, kHangMs)) {
        *failure = "the receiver did not start";
    } else if (!bench::start_line_child(sender, sender_arguments(program), false, true) ||
               !bench::wait_for_line(sender, "USER\tfound music_engine", true, kHangMs)) {
        *failure = "the sender did not find the receiver";
    } else {
        Clock::time_point begin = Clock::now();
        if (bench::wait_for_line(receiver, "USER\treceived " + std::to_string(kPackets), true, kHangMs))
            ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        else
            *failure = "the receiver did not get every packet";
    }
    bench::end_line_child(sender, false, kHangMs);
    bench::end_line_child(receiver, false, kHangMs);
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

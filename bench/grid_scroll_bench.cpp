// Scrolling the virtualised grid of the list screens; run by hand after a build with
// -DQUOREL_BENCH=ON:
//   grid_scroll_bench   compiles bench/scripts/grid_scroll.u (the toolkit's composed grid with its
//                   scroll bar over 10,000 tracks, strict, as the player is built), runs it with the
//                   null renderer in a fake HOME, and while it scrolls for 10 s reads the program's
//                   processor time (user and system, /proc) from its "scrolling" line to its "done"
//                   line. Prints the frames, the processor time per frame, the slowest scroll step the
//                   program timed and the most visuals it realised, beside the goal that every frame
//                   of a 10,000-entry list scrolls in under 16 ms of processor time.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "line_child.h"

namespace {

constexpr double kGoalMs = 16;
constexpr int kHangMs = 60000;
const char* kScrolling = "USER\tgrid bench: scrolling";
const char* kDone = "USER\tgrid bench: done ";

// The process's processor time so far in milliseconds (user + system), -1 when unreadable.
double processor_ms(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) {
            system = std::stod(field);
            return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return -1;
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("grid_scroll_bench");
    std::string program = folder + "/grid_scroll";
    std::string source = QUOREL_SOURCE_DIR;
    std::string messages;
    if (!bench::compile_script(source + "/bench/scripts/grid_scroll.u", program, &messages,
                               {"--strict", "-I", source + "/apps", "-I", source + "/tests/apps"})) {
        std::printf("the program could not be compiled: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return 1;
    }
    if (!bench::enter_rig_home(folder)) return 1;
    bench::LineChild child;
    std::string done;
    double cpu_start = -1, cpu_end = -1;
    auto wall_start = std::chrono::steady_clock::now(), wall_end = wall_start;
    bool ran = bench::start_line_child(child, {program, "--renderer", "null", "--output", "stdout"}, false, true) &&
               bench::wait_for_line(child, kScrolling, true, kHangMs);
    if (ran) {
        cpu_start = processor_ms(child.pid);
        wall_start = std::chrono::steady_clock::now();
        ran = bench::wait_for_line_text(child, kDone, kHangMs, &done);
        cpu_end = processor_ms(child.pid);
        wall_end = std::chrono::steady_clock::now();
    }
    bench::end_line_child(child, true, 5000);
    bench::remove_folder(folder);
    if (!ran || cpu_start < 0 || cpu_end < 0) {
        std::printf("the program did not scroll to its end\n");
        return 1;
    }
    int frames = 0, slowest = 0, visuals = 0;
    std::sscanf(done.c_str() + std::string(kDone).size(), "%d frames, slowest step %d ms, most visuals %d", &frames,
                &slowest, &visuals);
    double seconds = std::chrono::duration<double>(wall_end - wall_start).count();
    double per_frame = frames > 0 ? (cpu_end - cpu_start) / frames : 0;
    std::printf("scrolling a grid of 10,000 tracks (two columns, a header row every 25) for 10 s, null renderer\n");
    bench::print_machine_load();
    std::printf("  frames: %d in %.1f s (%.1f a second)\n", frames, seconds, frames / seconds);
    std::printf("  processor time per frame: %.2f ms (goal: every frame under %.0f ms) %s\n", per_frame, kGoalMs,
                per_frame < kGoalMs ? "met" : "NOT met");
    std::printf("  slowest scroll step timed by the program: %d ms; most visuals realised at once: %d\n", slowest,
                visuals);
    return 0;
}

// Scrolling the virtualised grid of the list screens; run by hand after a build with
// -DQUOREL_BENCH=ON:
//   grid_scroll_bench   compiles bench/scripts/grid_scroll.u (the toolkit's composed grid with its
//                   scroll bar over 10,000 tracks, strict, as the player is built), runs it with the
//                   null renderer in a fake HOME, and while it scrolls for 10 s reads the program's
//                   processor time (user and system, /proc) from its "scrolling" line to its "done"
//                   line. Prints the frames, the processor time per frame, the slowest scroll step the
//                   program timed and the most visuals it realised, beside the goal that every frame
//                   of a 10,000-entry list scrolls in under 16 ms of processor time.
#include <cstdio>
#include <string>

#include "bench_support.h"

namespace {

constexpr double kGoalMs = 16;
constexpr int kHangMs = 60000;
const char* kScrolling = "USER\tgrid bench: scrolling";
const char* kDone = "USER\tgrid bench: done ";

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("grid_scroll_bench");
    std::string program = bench::compile_player_bench(folder, "grid_scroll");
    if (program.empty()) return 1;
    bench::LineChild child;
    std::string done;
    bench::Span scroll;
    if (bench::start_line_child(child, {program, "--renderer", "null", "--output", "stdout"}, false, true))
        scroll = bench::time_between_lines(child, kScrolling, kDone, kHangMs, &done);
    bench::end_line_child(child, true, 5000);
    bench::remove_folder(folder);
    if (!scroll.ok) {
        std::printf("the program did not scroll to its end\n");
        return 1;
    }
    int frames = 0, slowest = 0, visuals = 0;
    std::sscanf(done.c_str() + std::string(kDone).size(), "%d frames, slowest step %d ms, most visuals %d", &frames,
                &slowest, &visuals);
    double seconds = scroll.seconds;
    double per_frame = frames > 0 ? scroll.cpu_ms / frames : 0;
    std::printf("scrolling a grid of 10,000 tracks (two columns, a header row every 25) for 10 s, null renderer\n");
    bench::print_machine_load();
    std::printf("  frames: %d in %.1f s (%.1f a second)\n", frames, seconds, frames / seconds);
    std::printf("  processor time per frame: %.2f ms (goal: every frame under %.0f ms) %s\n", per_frame, kGoalMs,
                per_frame < kGoalMs ? "met" : "NOT met");
    std::printf("  slowest scroll step timed by the program: %d ms; most visuals realised at once: %d\n", slowest,
                visuals);
    return 0;
}

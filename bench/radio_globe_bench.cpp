// The radio world view's globe turning, with 500 markers and without any; run by hand after a build
// with -DQUOREL_BENCH=ON:
//   radio_globe_bench   compiles bench/scripts/radio_globe.u (the globe laid out as the world view
//                   lays it out, textured with the theme's earth map) and runs it four times on a
//                   virtual X server it starts itself: with the null renderer and with OpenGL on
//                   Mesa, each with 500 markers and with none (the same scene without markers, the
//                   peer). Each run turns the globe for 10 s, running the inertia tick every frame
//                   so that every frame places every marker on its anchor. Prints the frames and the
//                   processor time per frame (the whole process) of each run, the markers' share,
//                   and the slowest tick, beside the goal that every frame takes under 16 ms of
//                   processor time.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "gl_bench_run.h"

namespace {

constexpr double kGoalMs = 16;
constexpr int kHangMs = 120000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
const char* kSpinning = "USER\tglobe bench: spinning";
const char* kDone = "USER\tglobe bench: done ";

struct GlobeRun {
    bool ok = false;
    int frames = 0, slowest = 0, markers = 0;
    double seconds = 0, cpu_ms = 0;
    double per_frame() const { return frames > 0 ? cpu_ms / frames : 0; }
};

GlobeRun run_globe(const std::string& program, const std::string& renderer, int markers) {
    GlobeRun run;
    bench::LineChild child;
    std::string done;
    bench::Span span;
    if (bench::start_line_child(child, {program, "--renderer", renderer, "--touch", "none", "--output", "stdout",
                                        "markers=" + std::to_string(markers)},
                                false, true))
        span = bench::time_between_lines(child, kSpinning, kDone, kHangMs, &done);
    bench::end_line_child(child, true, 5000);
    if (!span.ok) return run;
    std::sscanf(done.c_str() + std::string(kDone).size(), "%d frames, slowest step %d ms, most visuals %d",
                &run.frames, &run.slowest, &run.markers);
    run.seconds = span.seconds;
    run.cpu_ms = span.cpu_ms;
    run.ok = run.frames > 0;
    return run;
}

bool print_pair(const char* renderer, const GlobeRun& with, const GlobeRun& without) {
    if (!with.ok || !without.ok) {
        std::printf("  %s: the program did not turn the globe to the end\n", renderer);
        return false;
    }
    for (const GlobeRun* run : {&with, &without})
        std::printf("  %s, %d markers: %d frames in %.1f s (%.1f a second), %.2f ms of processor time a frame "
                    "(goal: under %.0f ms) %s; slowest tick %d ms\n",
                    renderer, run->markers, run->frames, run->seconds, run->frames / run->seconds, run->per_frame(),
                    kGoalMs, run->per_frame() < kGoalMs ? "met" : "NOT met", run->slowest);
    std::printf("  %s: the markers add %.2f ms a frame (%.2fx the scene without them)\n", renderer,
                with.per_frame() - without.per_frame(),
                without.per_frame() > 0 ? with.per_frame() / without.per_frame() : 0);
    return true;
}

}  // namespace

int main(int, char** argv) {
    if (!bench::inside_virtual_server()) return bench::rerun_under_virtual_server(argv, kWidth, kHeight);
    std::string folder = bench::make_work_folder("radio_globe_bench");
    std::string program = bench::compile_player_bench(folder, "radio_globe");
    if (program.empty()) return 1;
    GlobeRun null_with = run_globe(program, "null", 500);
    GlobeRun null_without = run_globe(program, "null", 0);
    GlobeRun gl_with = run_globe(program, "opengl", 500);
    GlobeRun gl_without = run_globe(program, "opengl", 0);
    bench::remove_folder(folder);
    std::printf("the radio globe turning for 10 s in a %d x %d window, with 500 markers and without\n", kWidth,
                kHeight);
    bench::print_machine_load();
    bool ok = print_pair("null renderer", null_with, null_without);
    ok = print_pair("OpenGL on Mesa under Xvfb", gl_with, gl_without) && ok;
    return ok ? 0 : 1;
}

// Scrolling the toolkit's composed grid as a user sees it; run by hand after a build with
// -DQUOREL_BENCH=ON:
//   grid_scroll_gl_bench   compiles bench/scripts/grid_scroll.u (the grid of grid_scroll_bench: 10,000
//                   tracks, a header row every 25, each realised row a tile with its caption) and runs
//                   it with the OpenGL renderer in a window filling a 1920 x 1080 desktop, then, in
//                   this process, a plain OpenGL loop drawing the same cards in a window of the same
//                   size and surface format (gl_cards_peer.h), each scrolling for 10 s as a steady
//                   drag. Both draw through Mesa on a virtual X server: the bench starts its own
//                   (xvfb-run) unless it runs inside one it started. Prints the frames and processor
//                   time per frame (the whole process, Mesa's threads included) of both, and the
//                   ratio beside the goal of 1.3 times the plain loop.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "gl_cards_peer.h"

namespace {

constexpr double kGoalRatio = 1.3;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kHangMs = 120000;
const char* kInside = "QUOREL_GRID_GL_BENCH_INSIDE";
const char* kScrolling = "USER\tgrid bench: scrolling";
const char* kDone = "USER\tgrid bench: done ";
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs this program again under a virtual X server of the desktop's size, with Qt on GLX as the
// runtime's windows use it.
int run_inside_virtual_server(char** argv) {
    std::string screen = "-screen 0 " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    setenv(kInside, "1", 1);
    setenv("QT_XCB_GL_INTEGRATION", "xcb_glx", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    execlp("xvfb-run", "xvfb-run", "-a", "-s", screen.c_str(), argv[0], static_cast<char*>(nullptr));
    std::printf("xvfb-run could not be started (tools/bootstrap installs xvfb)\n");
    return 1;
}

struct ProgramRun {
    bool ok = false;
    int frames = 0;
    double seconds = 0, cpu_ms = 0;
    int most_visuals = 0;
};

ProgramRun run_program(const std::string& program) {
    ProgramRun run;
    bench::LineChild child;
    std::string done;
    bench::Span scroll;
    if (bench::start_line_child(child, {program, "--renderer", "opengl", "--touch", "none", "--output", "stdout",
                                        "fill-window"},
                                false, true))
        scroll = bench::time_between_lines(child, kScrolling, kDone, kHangMs, &done);
    bench::end_line_child(child, true, 5000);
    if (!scroll.ok) return run;
    int slowest = 0;
    std::sscanf(done.c_str() + std::string(kDone).size(), "%d frames, slowest step %d ms, most visuals %d",
                &run.frames, &slowest, &run.most_visuals);
    run.seconds = scroll.seconds;
    run.cpu_ms = scroll.cpu_ms;
    run.ok = run.frames > 0;
    return run;
}

double per_frame(double cpu_ms, int frames) { return frames > 0 ? cpu_ms / frames : 0; }

}  // namespace

int main(int, char** argv) {
    if (!std::getenv(kInside)) return run_inside_virtual_server(argv);
    std::string folder = bench::make_work_folder("grid_scroll_gl_bench");
    std::string program = bench::compile_player_bench(folder, "grid_scroll");
    if (program.empty()) return 1;
    ProgramRun ours = run_program(program);
    bench::CardGrid grid;
    grid.width = kWidth;
    grid.height = kHeight;
    grid.font_file = kFont;
    bench::CardGridRun peer = bench::run_plain_gl_cards(grid);
    bench::remove_folder(folder);
    std::printf("scrolling a grid of 10,000 tracks (a header row every 25) for 10 s in a %d x %d window, OpenGL on "
                "Mesa under Xvfb\n",
                kWidth, kHeight);
    bench::print_machine_load();
    if (!ours.ok) {
        std::printf("  the program did not scroll to its end\n");
        return 1;
    }
    if (!peer.ok) {
        std::printf("  the plain OpenGL loop could not run: %s\n", peer.failure.c_str());
        return 1;
    }
    const double our_ms = per_frame(ours.cpu_ms, ours.frames), peer_ms = per_frame(peer.cpu_ms, peer.frames);
    std::printf("  runtime:         %5d frames in %4.1f s, processor time per frame %6.2f ms (most visuals %d)\n",
                ours.frames, ours.seconds, our_ms, ours.most_visuals);
    std::printf("  plain OpenGL:    %5d frames in %4.1f s, processor time per frame %6.2f ms (most cards %d)\n",
                peer.frames, peer.seconds, peer_ms, peer.most_cards);
    const double ratio = peer_ms > 0 ? our_ms / peer_ms : 0;
    std::printf("  ratio %.2f (goal: within %.1f times the plain loop) %s\n", ratio, kGoalRatio,
                ratio <= kGoalRatio ? "met" : "NOT met");
    return 0;
}

// Scrolling the toolkit's composed grid as a user sees it; run by hand after a build with
// -DQUOREL_BENCH=ON:
//   grid_scroll_gl_bench   compiles bench/scripts/grid_scroll.u (the grid of grid_scroll_bench: 10,000
//                   tracks, a header row every 25, each realised row a tile with its caption) and runs
//                   it with the OpenGL renderer in a window filling a 1920 x 1080 desktop, then, in
//                   this process, a plain OpenGL loop drawing the same cards in a window of the same
//                   size and surface format (gl_cards_peer.h; the tiles keep the shape's thin black
//                   outline, smoothed as the runtime draws lines), each scrolling for 10 s as a steady
//                   drag. Both draw through Mesa on a virtual X server: the bench starts its own
//                   (xvfb-run) unless it runs inside one it started. Prints the frames and processor
//                   time per frame (the whole process, Mesa's threads included) of both, and the
//                   ratio beside the goal of 1.3 times the plain loop.
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "gl_bench_run.h"
#include "gl_cards_peer.h"

namespace {

constexpr double kGoalRatio = 1.3;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
const char* kScrolling = "USER\tgrid bench: scrolling";
const char* kDone = "USER\tgrid bench: done ";
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

int main(int, char** argv) {
    if (!bench::inside_virtual_server()) return bench::rerun_under_virtual_server(argv, kWidth, kHeight);
    std::string folder = bench::make_work_folder("grid_scroll_gl_bench");
    std::string program = bench::compile_player_bench(folder, "grid_scroll");
    if (program.empty()) return 1;
    bench::ProgramScroll ours = bench::run_program_scroll(program, {"fill-window"}, "", kScrolling, kDone);
    bench::CardGrid grid;
    grid.width = kWidth;
    grid.height = kHeight;
    grid.font_file = kFont;
    grid.outline_colour = 0x000000ff;  // the tile shape's default stroke, which the program draws too
    bench::CardGridRun peer = bench::run_plain_gl_cards(grid);
    bench::remove_folder(folder);
    std::printf("scrolling a grid of 10,000 tracks (a header row every 25) for 10 s in a %d x %d window, OpenGL on "
                "Mesa under Xvfb\n",
                kWidth, kHeight);
    return bench::print_beside_plain_loop(ours, peer, kGoalRatio);
}

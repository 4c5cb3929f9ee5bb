// The library's album grid as a user sees it; run by hand after a build with -DQUOREL_BENCH=ON:
//   library_album_grid_gl_bench   compiles bench/scripts/library_album_grid.u (the album view of
//                   library_album_grid_bench over 10,000 albums) and runs it with the OpenGL renderer
//                   in a window filling a 1920 x 1080 desktop, then, in this process, a plain OpenGL
//                   loop drawing the same cards in a window of the same size (gl_cards_peer.h: six
//                   square cards a row under the view's top panel, each a picture as large as the
//                   card's shadow, a translucent label and the album's title and artist on it: what
//                   the program draws of a card whose album has no cover). The program scrolls
//                   for 10 s as in library_album_grid_bench, the plain loop as a steady drag of the
//                   same step. Both draw through Mesa on a virtual X server the bench starts itself.
//                   Prints the frames and processor time per frame (the whole process, Mesa's
//                   threads included) of both, and the ratio beside the goal of 1.3 times the plain
//                   loop.
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "gl_bench_run.h"
#include "gl_cards_peer.h"

namespace {

constexpr double kGoalRatio = 1.3;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
const char* kOpened = "USER\talbum bench: opened ";
const char* kScrolling = "USER\talbum bench: scrolling";
const char* kDone = "USER\talbum bench: done ";
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The album view's grid as bench/scripts/library_album_grid.u shows it at the window's size: its
// paddings and spacing, six columns, the label three title lines high, title and artist on it.
bench::CardGrid album_cards() {
    bench::CardGrid grid;
    grid.width = kWidth;
    grid.height = kHeight;
    grid.entries = 10000;
    grid.header_every = 0;
    grid.columns = 6;
    grid.left = 20;
    grid.right = 5;
    grid.top = 120;
    grid.spacing = 5;
    grid.card_height = 0;
    grid.tile_colour = 0;
    grid.tile_extra_height = 5;
    grid.picture_pixels = 256;
    grid.label_height = 54;
    grid.texts = {{5, -45, "Album %d"}, {5, -20, "Artist %d"}};
    grid.font_pixels = 16;
    grid.font_file = kFont;
    grid.drag_step = 30;
    return grid;
}

}  // namespace

int main(int, char** argv) {
    if (!bench::inside_virtual_server()) return bench::rerun_under_virtual_server(argv, kWidth, kHeight);
    std::string folder = bench::make_work_folder("library_album_grid_gl_bench");
    std::string program = bench::compile_player_bench(folder, "library_album_grid");
    if (program.empty()) return 1;
    bench::ProgramScroll ours = bench::run_program_scroll(program, {"fill-window"}, kOpened, kScrolling, kDone);
    bench::CardGridRun peer = bench::run_plain_gl_cards(album_cards());
    bench::remove_folder(folder);
    std::printf("scrolling the library's album grid over 10,000 albums for 10 s in a %d x %d window, OpenGL on Mesa "
                "under Xvfb\n",
                kWidth, kHeight);
    return bench::print_beside_plain_loop(ours, peer, kGoalRatio);
}

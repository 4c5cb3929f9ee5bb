// What a program would write by hand to scroll a grid of text cards with OpenGL: the cards a list
// screen shows (a filled tile with a one-line caption, a header row every so many entries) laid out in
// columns across the window, the visible ones turned each frame into one vertex array of tiles and
// one of glyph quads from a FreeType atlas, drawn with two glDrawArrays, and the buffers swapped. The
// grid benchmarks run it in their own process, in a window of the same size and surface format as the
// runtime's, beside the runtime drawing the same grid.
#pragma once

#include <string>

namespace bench {

struct CardGrid {
    int width = 1920;             // window
    int height = 1080;
    int entries = 10000;
    int header_every = 25;        // a full-width header row before each run of this many entries
    int card_width = 212;
    int card_height = 44;
    int spacing = 6;
    int text_x = 14;              // caption's place in its card
    int text_y = 11;
    int font_pixels = 16;
    std::string font_file;        // the face the captions are drawn with
    int drag_step = 14;           // pixels a frame, turning back at either end
    int seconds = 10;
};

struct CardGridRun {
    bool ok = false;
    std::string failure;
    int frames = 0;
    double seconds = 0;
    double cpu_ms = 0;            // the process's processor time over the frames (Mesa's threads too)
    int most_cards = 0;           // most cards drawn in one frame
};

// Scrolls the grid for grid.seconds in a new window; needs a display.
CardGridRun run_plain_gl_cards(const CardGrid& grid);

}  // namespace bench

// What a program would write by hand to scroll a grid of cards with OpenGL: the cards a list screen
// shows (a filled tile with its caption lines, a header row every so many entries) or an album grid
// shows (a picture, a translucent label and two lines on it) laid out in columns across the window,
// the visible ones turned each frame into one vertex array per kind (tiles, pictures, labels and glyph
// quads from a FreeType atlas), each drawn with one glDrawArrays, and the buffers swapped. The
// grid benchmarks run it in their own process, in a window of the same size and surface format as the
// runtime's, beside the runtime drawing the same grid.
#pragma once

#include <string>
#include <vector>

namespace bench {

// One line of a card's caption: its place in the card (top of the line; a negative y counts up from
// the card's bottom) and its text, in which %d stands for the entry's number (1-based).
struct CardText {
    int x = 14;
    int y = 11;
    std::string format = "Track %d";
};

struct CardGrid {
    int width = 1920;             // window
    int height = 1080;
    int entries = 10000;
    int header_every = 25;        // a full-width header row before each run of this many entries; 0 none
    std::string header_format = "Tracks %d";
    int columns = 0;              // 0: as many columns of card_width as fit; else that many, as wide as fit
    int left = 0;                 // padding left and right of the columns and above the first row
    int right = 0;
    int top = 0;
    int card_width = 212;
    int card_height = 44;         // 0: square cards
    int spacing = 6;
    unsigned tile_colour = 0x26262cff;  // 0xRRGGBBAA, the filled tile under each card; 0 none
    int tile_extra_height = 0;    // the reach of the tile and the picture below the card (a shadow)
    unsigned outline_colour = 0;  // 0xRRGGBBAA of a smoothed one-pixel line around each tile; 0 none
    int picture_pixels = 0;       // >0: a picture (a shadow, a cover) over the card from a texture of this size
    int label_height = 0;         // >0: a translucent strip of this height along the card's bottom
    unsigned label_colour = 0x00000099;
    std::vector<CardText> texts = {CardText{}};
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

// The peer a program would pick for laying out lines of styled text: cairo's scaled fonts over the
// same font file through FreeType. A line is given as its runs of one style; the peer turns each
// run into positioned glyphs (cairo_scaled_font_text_to_glyphs) and measures its advance
// (cairo_scaled_font_glyph_extents), the bold runs in a face cairo emboldens, and optionally draws
// them (cairo_show_glyphs) on an image surface in the run's colour.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// A stretch of a line in one style, UTF-8.
struct StyledRun {
    std::string text;
    bool bold = false;
    unsigned color = 0x000000FF;  // 0xRRGGBBAA
};
using StyledLine = std::vector<StyledRun>;

class CairoTextPeer {
public:
    // False from ready() when cairo is not built in or the font did not open.
    CairoTextPeer(const char* font_path, double pixel_size, int surface_width, int surface_height);
    ~CairoTextPeer();
    CairoTextPeer(const CairoTextPeer&) = delete;
    CairoTextPeer& operator=(const CairoTextPeer&) = delete;

    bool ready() const;
    // Lays every line out (and draws it when asked); answers the number of glyphs placed.
    size_t run(const std::vector<StyledLine>& lines, bool draw);

private:
    struct State;
    State* state_;
};

// The runs of a line of the bench's markup: text outside tags, "<b>" bold and "<c>" coloured.
std::vector<StyledLine> styled_lines(const std::string& markup, unsigned coloured);

}  // namespace bench

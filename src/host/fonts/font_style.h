// FontStyle: what the font manager reads of a text style, copied out of the script's style object by
// the text code that asks for glyphs.
//
// Invariant: a plain value; the font manager never keeps a reference to it.
#pragma once

#include <cstdint>
#include <string>

struct FontStyle {
    std::u16string font_filename;  // font files tried in order, separated by ";"; empty: by family
    int32_t font_index = 0;        // face index inside each of those files
    std::u16string family;         // installed family, used when font_filename is empty
    float font_size = 0;           // pixel size; not above 0 draws nothing
    bool italic = false;
    bool hinted = false;
    int32_t bold = 400;  // weight, 400 regular, 700 bold
};

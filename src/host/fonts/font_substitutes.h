// Stand-ins for fonts the system does not have. Scripts written for Windows name its font families
// ("Segoe UI", "Arial", "Courier New") and its font files ("<fonts folder>/segoeuib.ttf"); the
// table below maps each to the installed DejaVu and Noto families of the same kind (sans, serif,
// monospaced, symbols, CJK), best first.
//
// Invariant: plain lookups in constant tables; callable from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The families that stand in for the family, best first; empty for a family the table does not
// know. Family names are compared without regard to ASCII case and to blanks around them.
std::vector<std::u16string> font_family_stand_ins(const std::u16string& family);

// The family of a known Windows font file, by the path's file name without extension, compared
// without regard to ASCII case ("C:/Windows/Fonts/SegoeUIb.ttf" -> "Segoe UI"); empty when the
// table does not know the file.
std::u16string font_file_family(const std::u16string& path);

// The face a known Windows font file holds: its family, and the weight and slant the file itself
// gives ("segoeuib.ttf" bold, "segoeuil.ttf" light, "ariali.ttf" italic), so that its stand-in is
// drawn in that face whatever the style says. weight 0 and italic false for a file of the regular
// face, drawn in the style's weight and slant; an empty family when the table does not know the file.
struct FontFileFace {
    std::u16string family;
    int32_t weight = 0;
    bool italic = false;
};
FontFileFace font_file_face(const std::u16string& path);

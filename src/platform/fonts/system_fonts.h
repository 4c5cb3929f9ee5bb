// The system font table: every font the system has installed, with its family names, file and face
// index, weight and slant, for looking families up by name.
//
// The table is built once, on first use, and never changes afterwards; it may then be read from any
// thread. Family names are compared exactly (case and blanks count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// One font face of the system.
struct SystemFont {
    std::u16string full_name;  // the face's full name ("DejaVu Sans Bold"), else family and style
    std::u16string path;       // the font file, absolute
    int32_t index = 0;         // the face's index inside the file
    int32_t weight = 400;      // 100 (thin) to 900 (black), 400 normal, 700 bold
    bool italic = false;       // italic or oblique
};

struct SystemFontTable {
    std::vector<SystemFont> fonts;  // in the order the system listed them
    // Family name to the indexes into fonts of its faces, in the same order. A face that names
    // several families is listed under each.
    std::unordered_map<std::u16string, std::vector<size_t>> families;
};

// The table, built on the first call; empty when the system lists no fonts.
const SystemFontTable& system_font_table();

// Whether the system has a font of the family, compared exactly. Builds the table on first use.
bool font_table_has_family(const std::u16string& family);

// A face file and the index of the face inside it.
struct SystemFaceFile {
    std::u16string path;
    int32_t index = 0;
};

// The installed face that draws a character a style's own face lacks: of the faces the system ranks
// for the family, weight and slant (best match first, the family's own faces, then its generic
// family's, then the rest), the first whose character set holds the code. False when no installed
// face has it. The ranking is made once per family, weight and slant and the answer kept per
// character, so a text pays for the search once; callable from any thread.
bool system_face_for_character(const std::u16string& family, int32_t weight, bool italic, int32_t code,
                               SystemFaceFile* face);

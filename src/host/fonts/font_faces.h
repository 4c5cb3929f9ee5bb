// Font faces: the FreeType library, the faces loaded from font files and the choice of an installed
// font by family (or its stand-in), weight and slant.
//
// Invariants:
// - A face reads its glyphs from the bytes of a file-cache entry; the face record holds that entry and
//   marks it not evictable, so the bytes live as long as the face, that is until the process ends.
// - The face cache is keyed by file name and face index together: two faces of one collection file
//   are two entries. A failed load is remembered as a null face, so a file is read and warned about
//   once.
// - Main thread only: the library handle and the cache are not locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts/system_fonts.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
// A FreeType face; owned by the face cache, never freed.
using FontFace = FT_FaceRec_*;

// The default family: drawn when a style names no family, or one that neither the system nor the
// substitution table can serve.
extern const char16_t* const kFallbackFontFamily;

// The process's FreeType library, initialised on the first call; null when FreeType cannot start
// (then no face can be loaded).
FT_LibraryRec_* freetype_init();

// The face at the index inside the named font file, read through the file cache (disk, package or
// address). The first request of a name and index loads it; later ones answer the same face. Null,
// after one WARN "unable to load font '<name>'", when the file cannot be read or FreeType refuses
// its bytes or the index.
FontFace font_load_file(const std::u16string& name, int32_t index);

// What a style asks of an installed font.
struct FontRequest {
    std::u16string family;  // compared exactly with the installed family names
    int32_t bold = 400;     // wanted weight, 400 regular, 700 bold
    bool italic = false;
};

// Of the fonts, the one of the wanted slant whose weight is nearest the wanted weight, the earliest
// listed on equal distance. When none has the wanted slant the same choice runs over all of them (the
// face is then slanted or straightened by the glyph renderer's synthesis). -1 when fonts is empty.
int32_t pick_system_font(const std::vector<const SystemFont*>& fonts, int32_t bold, bool italic);

// The installed family that draws a style's family: the family itself when installed, else the
// first installed of its stand-ins (font_substitutes.h); with defaults, else the fallback family,
// then "Noto Sans", then the first family the system lists. Empty when none of these is installed
// (without defaults: when neither the family nor a stand-in is). An empty family goes straight to
// the defaults. A family of which neither it nor a stand-in is installed is warned about once per
// process ("unable to load font family '<family>'").
std::u16string font_resolve_family(const std::u16string& family, bool with_defaults);

// The installed face for the request: its family resolved with defaults (font_resolve_family), the
// face chosen by pick_system_font. Null only when the system lists no usable font.
FontFace font_load_system_family(const FontRequest& request);

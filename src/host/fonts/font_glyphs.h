// The glyph cache: characters of a style rendered by FreeType into alpha bitmaps at a few pixel sizes
// (the size buckets), with the metrics text layout needs. Layout scales a glyph from its bucket to
// the style's size.
//
// Invariants:
// - A cached glyph and its key never move and are never freed: the key's address is the data the
//   glyph's texture region hands back to font_glyph_render when it needs the pixels again.
// - Keys are unique per (code, bucket, weight class, synthetic italic, hinted, face).
// - Main thread only: FreeType's glyph slots, the remembered face settings and the cache are not
//   locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/fonts/font_faces.h"
#include "host/fonts/font_style.h"

struct TextureRegion;

// What a glyph was rendered from and how.
struct GlyphKey {
    int32_t code = 0;         // Unicode code point
    int16_t bucket_size = 0;  // pixel size the face was set to
    int16_t weight_class = 400;
    bool synthetic_italic = false;  // slanted by FreeType because the face is upright
    bool hinted = false;
    FontFace face = nullptr;
    // The face whose descender places the bitmap on the line: the style's own face when this one
    // stands in for a character it lacks, so both sit on one baseline; null for the face itself.
    FontFace line_face = nullptr;

    bool operator<(const GlyphKey& other) const;
};

struct Glyph {
    const GlyphKey* key = nullptr;  // the region fill data: render the pixels again from it
    // Where the bitmap lies in the process's texture pages (alpha, bordered); null for a blank glyph
    // or without a texture manager.
    TextureRegion* region = nullptr;
    int32_t width = 0;              // bitmap size in pixels
    int32_t height = 0;
    int32_t left_bearing = 0;  // pixels from the pen to the bitmap's left edge
    // Pixels from the bitmap's top edge to the line's bottom (bitmap top above the baseline plus the
    // descender at the bucket size).
    int32_t top_offset = 0;
    float advance = 0;  // pen advance in pixels at the bucket size
    // A colour glyph (an emoji's picture): its region holds RGBA pixels drawn as they are, not an
    // alpha mask drawn in the style's colour.
    bool color = false;
};

// A rendered bitmap: height rows of width pixels, each row pitch bytes after the previous; a pixel is
// one coverage byte, or for a colour glyph four bytes of RGBA (not premultiplied). With it the
// glyph's metrics in pixels at the bucket size. Valid until the next render.
struct GlyphPixels {
    const uint8_t* rows = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    bool color = false;
    int32_t left = 0;   // pen to the bitmap's left edge
    int32_t top = 0;    // baseline to the bitmap's top edge, up
    float advance = 0;  // pen advance
};

// The first of 4, 6, 8, 9, 10, 11, 14, 16, 24, 32, 48, 64, 128, 256 that is not below size, else 512.
int32_t size_bucket(float size);

// The weight rounded to the nearest hundred (halves up) and held within 100..900.
int32_t weight_class(int32_t bold);

// The non-empty pieces of text between any of the separator characters.
std::vector<std::u16string> split_on(const std::u16string& text, const std::u16string& separators);

// Renders the key's glyph into its face's glyph slot: the face set to the bucket size and Unicode,
// the outline loaded (hinted or not, never an embedded bitmap), slanted for synthetic italic,
// emboldened once from weight class 800 and twice at 900, then rasterised to 8-bit coverage. A face
// of bitmap strikes only (the colour emoji font) draws from its nearest strike, in colour when it
// has colour, the bitmap and metrics scaled to the bucket size. False when the face has no glyph for
// the code or FreeType fails; true with the bitmap in *pixels.
bool font_glyph_render(const GlyphKey& key, GlyphPixels* pixels);

// The glyph of the code in the style, and in *scale the factor from the glyph's bucket to the
// style's size. The faces tried in order until one has the glyph: the style's font files (a known
// Windows font file the system lacks stands for the installed stand-in of its family), then the
// style's installed family, its stand-in or the default family (font_resolve_family), then the
// installed face the system ranks first for that family, weight and slant among those that have the
// character (system_face_for_character), drawn at the style's size on the style's baseline. Null
// when the style is null, its size not above 0, or no face has the character; tab, line feed,
// carriage return, space and the invisible format characters (joiners, direction marks, variation
// selectors) always answer a glyph (blank, and for space a quarter of the bucket wide, when the face
// has none).
const Glyph* font_get_glyph(const FontStyle* style, int32_t code, float* scale);

// The glyph of the code in one face (null face: null), as font_get_glyph; line_face as in GlyphKey.
const Glyph* glyph_lookup(FontFace face, const FontStyle& style, int32_t code, float* scale,
                          FontFace line_face = nullptr);

// How often glyph_lookup found a glyph in the cache and how often it had to render one, since the
// process started (for measurements).
struct GlyphCacheStats {
    uint64_t hits = 0;
    uint64_t misses = 0;
};
GlyphCacheStats glyph_cache_stats();

// The fill callback of a glyph's texture region: data is the glyph's key; answers the glyph's bitmap
// rendered again, rows packed without padding, or null when it no longer renders at the cached size.
const void* glyph_region_pixels(void* key);

// The pair kerning of the text layout, in pixels at the bucket size: 0 for every pair (no kerning
// table is read). The arguments are the style, the character and the one after it, and the scale.
float return_zero_real(const FontStyle* style, int32_t code, int32_t next_code, float scale);

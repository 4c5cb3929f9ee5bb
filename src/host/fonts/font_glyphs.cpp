// Glyph rendering through FreeType and the process's glyph cache.
//
// Invariant: the remembered face, encoding and pixel size describe the last FreeType configuration
// made here, so a render reconfigures FreeType only when the key asks for something else.
#include "host/fonts/font_glyphs.h"

#include "host/fonts/font_colour_bitmap.h"
#include "host/fonts/font_substitutes.h"

#include "renderers/renderer.h"
#include "renderers/texture_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace {

struct FaceSettings {
    FontFace face = nullptr;
    FT_Encoding encoding = FT_ENCODING_NONE;
    int32_t pixel_size = 0;
};

FaceSettings& last_settings() {
    static FaceSettings settings;
    return settings;
}

std::map<GlyphKey, std::unique_ptr<Glyph>>& glyph_cache() {
    static auto* cache = new std::map<GlyphKey, std::unique_ptr<Glyph>>();
    return *cache;
}

GlyphCacheStats& cache_stats() {
    static GlyphCacheStats stats;
    return stats;
}

// The strike of a face without outlines that draws the bucket: the smallest not below it, else the
// largest (bitmaps are scaled down far better than up).
int32_t strike_for(FontFace face, int32_t bucket) {
    const FT_Pos wanted = static_cast<FT_Pos>(bucket) * 64;
    int32_t above = -1, largest = 0;
    for (int32_t i = 0; i < face->num_fixed_sizes; ++i) {
        const FT_Pos ppem = face->available_sizes[i].y_ppem;
        if (ppem > face->available_sizes[largest].y_ppem) largest = i;
        if (ppem >= wanted && (above < 0 || ppem < face->available_sizes[above].y_ppem)) above = i;
    }
    return above >= 0 ? above : largest;
}

// The face's pixel size after configure_face: the bucket, or for a face of strikes the strike's.
float configured_pixel_size(FontFace face, int32_t bucket) {
    if (FT_IS_SCALABLE(face) || face->num_fixed_sizes == 0) return static_cast<float>(bucket);
    const int32_t strike = strike_for(face, bucket);
    return static_cast<float>(face->available_sizes[strike].y_ppem) / 64.0f;
}

// Sets the key's face to Unicode and the key's bucket (or the strike nearest it), unless it already
// is.
void configure_face(const GlyphKey& key) {
    FaceSettings& last = last_settings();
    const bool same_face = key.face == last.face && last.encoding == FT_ENCODING_UNICODE;
    if (!same_face) FT_Select_Charmap(key.face, FT_ENCODING_UNICODE);
    if (same_face && key.bucket_size == last.pixel_size) return;
    if (FT_IS_SCALABLE(key.face) || key.face->num_fixed_sizes == 0)
        FT_Set_Pixel_Sizes(key.face, 0, static_cast<FT_UInt>(key.bucket_size));
    else
        FT_Select_Size(key.face, strike_for(key.face, key.bucket_size));
    last = {key.face, FT_ENCODING_UNICODE, key.bucket_size};
}

// Invisible characters that still take their place in a text (a zero-width glyph when the face has
// none): blanks, joiners, direction marks and variation selectors.
bool is_blank_control(int32_t code) {
    return code == 9 || code == 10 || code == 13 || code == 32 || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) ||
           (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF;
}

// The glyph's metrics from a successful render, the bitmap's top placed on the line by the line
// face's descender.
void read_metrics(const GlyphKey& key, const GlyphPixels& pixels, Glyph* glyph) {
    const FontFace line = key.line_face ? key.line_face : key.face;
    const int32_t bucket = key.bucket_size;
    glyph->width = pixels.width;
    glyph->height = pixels.height;
    glyph->left_bearing = pixels.left;
    const int32_t descender = line->height != 0 ? line->descender * bucket / line->height : 0;
    glyph->top_offset = pixels.top - descender;
    glyph->advance = pixels.advance;
    glyph->color = pixels.color;
}

// The slot's colour bitmap scaled from the strike's size to the bucket's, into *pixels.
bool scale_colour_slot(FT_GlyphSlot slot, float factor, GlyphPixels* pixels) {
    static std::vector<uint8_t> rgba;
    const FT_Bitmap& bitmap = slot->bitmap;
    const auto scaled = [factor](double v) { return static_cast<int32_t>(std::lround(v * factor)); };
    const int32_t width = std::max(1, scaled(bitmap.width)), height = std::max(1, scaled(bitmap.rows));
    if (!colour_bitmap_to_rgba(bitmap.buffer, static_cast<int32_t>(bitmap.width), static_cast<int32_t>(bitmap.rows),
                               bitmap.pitch, width, height, &rgba))
        return false;
    pixels->rows = rgba.data();
    pixels->width = width;
    pixels->height = height;
    pixels->pitch = width * 4;
    pixels->color = true;
    pixels->left = scaled(slot->bitmap_left);
    pixels->top = scaled(slot->bitmap_top);
    pixels->advance = static_cast<float>(slot->advance.x) / 64.0f * factor;
    return true;
}

}  // namespace

bool GlyphKey::operator<(const GlyphKey& other) const {
    return std::tie(code, bucket_size, weight_class, synthetic_italic, hinted, face, line_face) <
           std::tie(other.code, other.bucket_size, other.weight_class, other.synthetic_italic, other.hinted,
                    other.face, other.line_face);
}

int32_t size_bucket(float size) {
    static const int32_t kBuckets[] = {4, 6, 8, 9, 10, 11, 14, 16, 24, 32, 48, 64, 128, 256};
    for (int32_t bucket : kBuckets)
        if (static_cast<float>(bucket) >= size) return bucket;
    return 512;
}

int32_t weight_class(int32_t bold) {
    // Widened so that weights near the int32 limits cannot overflow.
    int64_t rounded = 100 * ((static_cast<int64_t>(bold) + 50) / 100);
    if (rounded < 100) return 100;
    return rounded > 900 ? 900 : static_cast<int32_t>(rounded);
}

std::vector<std::u16string> split_on(const std::u16string& text, const std::u16string& separators) {
    std::vector<std::u16string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::u16string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool font_glyph_render(const GlyphKey& key, GlyphPixels* pixels) {
    assert(key.face && key.bucket_size > 0);
    configure_face(key);
    FT_UInt index = FT_Get_Char_Index(key.face, static_cast<FT_ULong>(key.code));
    if (index == 0) return false;
    const bool strikes_only = !FT_IS_SCALABLE(key.face) && key.face->num_fixed_sizes > 0;
    FT_Int32 flags = key.hinted ? FT_LOAD_NO_BITMAP : FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
    if (strikes_only) flags = FT_HAS_COLOR(key.face) ? FT_LOAD_COLOR : FT_LOAD_DEFAULT;
    if (FT_Load_Glyph(key.face, index, flags) != 0) return false;
    FT_GlyphSlot slot = key.face->glyph;
    if (strikes_only) {
        const float factor = static_cast<float>(key.bucket_size) / configured_pixel_size(key.face, key.bucket_size);
        if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA && slot->bitmap.rows > 0)
            return scale_colour_slot(slot, factor, pixels);
        // Any other strike is taken only when it comes as coverage bytes, like an outline's.
    } else {
        if (key.synthetic_italic) FT_GlyphSlot_Oblique(slot);
        if (key.weight_class >= 800) FT_GlyphSlot_Embolden(slot);
        if (key.weight_class >= 900) FT_GlyphSlot_Embolden(slot);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && slot->bitmap.rows > 0) return false;
    pixels->rows = slot->bitmap.buffer;
    pixels->width = static_cast<int32_t>(slot->bitmap.width);
    pixels->height = static_cast<int32_t>(slot->bitmap.rows);
    pixels->pitch = slot->bitmap.pitch;
    pixels->color = false;
    pixels->left = slot->bitmap_left;
    pixels->top = slot->bitmap_top;
    pixels->advance = static_cast<float>(slot->advance.x) / 64.0f;
    return true;
}

const Glyph* glyph_lookup(FontFace face, const FontStyle& style, int32_t code, float* scale, FontFace line_face) {
    const int32_t bucket = size_bucket(style.font_size);
    if (!face) return nullptr;
    GlyphKey key;
    key.code = code;
    key.bucket_size = static_cast<int16_t>(bucket);
    key.weight_class = static_cast<int16_t>(weight_class(style.bold));
    key.synthetic_italic = style.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    key.hinted = style.hinted;
    key.face = face;
    key.line_face = line_face == face ? nullptr : line_face;
    *scale = style.font_size / static_cast<float>(bucket);
    auto found = glyph_cache().find(key);
    if (found != glyph_cache().end()) {
        ++cache_stats().hits;
        return found->second.get();
    }
    ++cache_stats().misses;

    GlyphPixels pixels;
    const bool rendered = font_glyph_render(key, &pixels);
    if (!rendered && !is_blank_control(code)) return nullptr;
    auto glyph = std::make_unique<Glyph>();
    if (rendered) {
        read_metrics(key, pixels, glyph.get());
    } else if (code == 32) {
        // A face without a space still spaces words apart.
        glyph->advance = static_cast<float>(bucket) / 4.0f;
    }
    auto stored = glyph_cache().emplace(key, std::move(glyph)).first;
    Glyph* cached = stored->second.get();
    cached->key = &stored->first;
    // The bitmap goes into the shared pages with an 8-pixel zero border, so filtering at the quad's
    // edge reads transparent texels. Blank glyphs have nothing to upload.
    TextureManager* manager = process_texture_manager();
    if (manager && cached->width > 0 && cached->height > 0) {
        cached->region = manager->allocate_region(cached->color ? TEXTURE_RGBA : TEXTURE_ALPHA, kRegionBordered, cached->width, cached->height,
                                                  glyph_region_pixels, const_cast<GlyphKey*>(cached->key));
        manager->prepare_region(cached->region);
    }
    return cached;
}

const void* glyph_region_pixels(void* data) {
    const auto* key = static_cast<const GlyphKey*>(data);
    GlyphPixels pixels;
    if (!key || !font_glyph_render(*key, &pixels)) return nullptr;
    auto found = glyph_cache().find(*key);
    if (found == glyph_cache().end()) return nullptr;
    const Glyph& glyph = *found->second;
    // The region was sized from the first render; a different size would not fit it.
    if (pixels.width != glyph.width || pixels.height != glyph.height || pixels.color != glyph.color) return nullptr;
    static std::vector<uint8_t> packed;
    const size_t row_bytes = static_cast<size_t>(pixels.width) * (pixels.color ? 4 : 1);
    packed.resize(row_bytes * static_cast<size_t>(pixels.height));
    for (int32_t row = 0; row < pixels.height; ++row)
        std::memcpy(packed.data() + static_cast<size_t>(row) * row_bytes,
                    pixels.rows + static_cast<ptrdiff_t>(row) * pixels.pitch, row_bytes);
    return packed.data();
}

GlyphCacheStats glyph_cache_stats() { return cache_stats(); }

float return_zero_real(const FontStyle*, int32_t, int32_t, float) { return 0.0f; }

namespace {

// The glyph of a character none of the style's faces has, from the installed face the system ranks
// first among those that have it.
const Glyph* fallback_glyph(const FontStyle& style, int32_t code, FontFace line_face, float* scale) {
    SystemFaceFile file;
    const std::u16string family = font_resolve_family(style.family, true);
    if (!system_face_for_character(family, style.bold, style.italic, code, &file)) return nullptr;
    FontFace face = font_load_file(file.path, file.index);
    return glyph_lookup(face, style, code, scale, line_face ? line_face : face);
}

}  // namespace

const Glyph* font_get_glyph(const FontStyle* style, int32_t code, float* scale) {
    freetype_init();
    if (!style || !(style->font_size > 0)) return nullptr;
    // The style's files in order; a Windows font file this system lacks is drawn by the installed
    // stand-in of its family, in the style's weight and slant.
    FontFace line_face = nullptr;  // the first face the style draws with: the baseline of every other
    if (!style->font_filename.empty()) {
        for (const std::u16string& name : split_on(style->font_filename, u";")) {
            FontFace face = font_load_file(name, style->font_index);
            if (!face) {
                // The stand-in in the face the file holds (a bold file draws bold), else the style's.
                const FontFileFace known = font_file_face(name);
                const std::u16string family = font_resolve_family(known.family, false);
                if (family.empty()) continue;
                const int32_t weight = known.weight != 0 ? known.weight : style->bold;
                face = font_load_system_family({family, weight, known.italic || style->italic});
            }
            if (!line_face) line_face = face;
            if (const Glyph* glyph = glyph_lookup(face, *style, code, scale)) return glyph;
        }
    }
    // Then the style's family, which ends in the default family: text never goes undrawn for want of
    // a font the system does not have.
    FontRequest request{style->family, style->bold, style->italic};
    FontFace family_face = font_load_system_family(request);
    if (const Glyph* glyph = glyph_lookup(family_face, *style, code, scale)) return glyph;
    // Last, a face that has the character (a name in another script, an emoji), on the baseline of
    // the face the style draws with.
    return fallback_glyph(*style, code, line_face ? line_face : family_face, scale);
}

// Glyph rendering through FreeType and the process's glyph cache.
//
// Invariant: the remembered face, encoding and pixel size describe the last FreeType configuration
// made here, so a render reconfigures FreeType only when the key asks for something else.
#include "host/fonts/font_glyphs.h"

#include "host/fonts/font_substitutes.h"

#include "renderers/renderer.h"
#include "renderers/texture_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cassert>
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

// Sets the key's face to Unicode and the key's bucket, unless it already is.
void configure_face(const GlyphKey& key) {
    FaceSettings& last = last_settings();
    if (key.face != last.face || last.encoding != FT_ENCODING_UNICODE) {
        FT_Select_Charmap(key.face, FT_ENCODING_UNICODE);
        FT_Set_Pixel_Sizes(key.face, 0, static_cast<FT_UInt>(key.bucket_size));
        last = {key.face, FT_ENCODING_UNICODE, key.bucket_size};
    }
    if (key.bucket_size != last.pixel_size) {
        FT_Set_Pixel_Sizes(key.face, 0, static_cast<FT_UInt>(key.bucket_size));
        last.pixel_size = key.bucket_size;
    }
}

bool is_blank_control(int32_t code) { return code == 9 || code == 10 || code == 13 || code == 32; }

// The glyph's metrics from the face's slot after a successful render.
void read_slot(FontFace face, int32_t bucket, Glyph* glyph) {
    FT_GlyphSlot slot = face->glyph;
    glyph->width = static_cast<int32_t>(slot->bitmap.width);
    glyph->height = static_cast<int32_t>(slot->bitmap.rows);
    glyph->left_bearing = slot->bitmap_left;
    const int32_t descender = face->height != 0 ? face->descender * bucket / face->height : 0;
    glyph->top_offset = slot->bitmap_top - descender;
    glyph->advance = static_cast<float>(slot->advance.x) / 64.0f;
}

}  // namespace

bool GlyphKey::operator<(const GlyphKey& other) const {
    return std::tie(code, bucket_size, weight_class, synthetic_italic, hinted, face) <
           std::tie(other.code, other.bucket_size, other.weight_class, other.synthetic_italic, other.hinted,
                    other.face);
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
    FT_Int32 flags = key.hinted ? FT_LOAD_NO_BITMAP : FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(key.face, index, flags) != 0) return false;
    FT_GlyphSlot slot = key.face->glyph;
    if (key.synthetic_italic) FT_GlyphSlot_Oblique(slot);
    if (key.weight_class >= 800) FT_GlyphSlot_Embolden(slot);
    if (key.weight_class >= 900) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && slot->bitmap.rows > 0) return false;
    pixels->rows = slot->bitmap.buffer;
    pixels->width = static_cast<int32_t>(slot->bitmap.width);
    pixels->height = static_cast<int32_t>(slot->bitmap.rows);
    pixels->pitch = slot->bitmap.pitch;
    return true;
}

const Glyph* glyph_lookup(FontFace face, const FontStyle& style, int32_t code, float* scale) {
    const int32_t bucket = size_bucket(style.font_size);
    if (!face) return nullptr;
    GlyphKey key;
    key.code = code;
    key.bucket_size = static_cast<int16_t>(bucket);
    key.weight_class = static_cast<int16_t>(weight_class(style.bold));
    key.synthetic_italic = style.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    key.hinted = style.hinted;
    key.face = face;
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
        read_slot(face, bucket, glyph.get());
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
        cached->region = manager->allocate_region(TEXTURE_ALPHA, kRegionBordered, cached->width, cached->height,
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
    if (pixels.width != glyph.width || pixels.height != glyph.height) return nullptr;
    static std::vector<uint8_t> packed;
    packed.resize(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
    for (int32_t row = 0; row < pixels.height; ++row)
        std::memcpy(packed.data() + static_cast<size_t>(row) * static_cast<size_t>(pixels.width),
                    pixels.rows + static_cast<ptrdiff_t>(row) * pixels.pitch, static_cast<size_t>(pixels.width));
    return packed.data();
}

GlyphCacheStats glyph_cache_stats() { return cache_stats(); }

float return_zero_real(const FontStyle*, int32_t, int32_t, float) { return 0.0f; }

const Glyph* font_get_glyph(const FontStyle* style, int32_t code, float* scale) {
    freetype_init();
    if (!style || !(style->font_size > 0)) return nullptr;
    // The style's files in order; a Windows font file this system lacks is drawn by the installed
    // stand-in of its family, in the style's weight and slant.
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
            if (const Glyph* glyph = glyph_lookup(face, *style, code, scale)) return glyph;
        }
    }
    // Then the style's family, which ends in the default family: text never goes undrawn for want of
    // a font the system does not have.
    FontRequest request{style->family, style->bold, style->italic};
    return glyph_lookup(font_load_system_family(request), *style, code, scale);
}

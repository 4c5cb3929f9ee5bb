// The face cache over FreeType memory faces and the choice of installed fonts.
//
// Invariant: every face in the cache was made by FT_New_Memory_Face over the bytes of the file-cache
// entry stored beside it, and neither is ever released.
#include "host/fonts/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cassert>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "host/assets/file_cache_entry.h"
#include "host/fonts/font_substitutes.h"
#include "support/core/error_log.h"

const char16_t* const kFallbackFontFamily = u"DejaVu Sans";

namespace {

struct LoadedFace {
    std::shared_ptr<FileCacheEntry> file;  // keeps the bytes the face reads from
    FontFace face = nullptr;               // null: the load failed and is not tried again
};

std::map<std::pair<std::u16string, int32_t>, LoadedFace>& face_cache() {
    static auto* cache = new std::map<std::pair<std::u16string, int32_t>, LoadedFace>();
    return *cache;
}

// Reads the file and makes the face; the entry is kept in *loaded even when FreeType refuses it.
void load_face(const std::u16string& name, int32_t index, LoadedFace* loaded) {
    FT_Library library = freetype_init();
    int32_t failure = 0;
    loaded->file = file_cache_load(name, &failure);
    if (!loaded->file || !library || index < 0) return;
    // The asset cache's purge must never drop the bytes under a live face.
    loaded->file->set_evictable(false);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, loaded->file->data(), static_cast<FT_Long>(loaded->file->size()), index,
                           &face) == 0)
        loaded->face = face;
}

}  // namespace

FT_LibraryRec_* freetype_init() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            log_printf(LOG_ERROR, "unable to initialize FreeType");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return library;
}

FontFace font_load_file(const std::u16string& name, int32_t index) {
    auto key = std::make_pair(name, index);
    auto found = face_cache().find(key);
    if (found != face_cache().end()) return found->second.face;
    LoadedFace& loaded = face_cache()[key];
    load_face(name, index, &loaded);
    if (!loaded.face) log_wprintf(LOG_WARN, u"unable to load font '%ls'", name.c_str());
    return loaded.face;
}

int32_t pick_system_font(const std::vector<const SystemFont*>& fonts, int32_t bold, bool italic) {
    int32_t best = -1;
    bool slant_matched = false;
    for (const SystemFont* font : fonts)
        if (font->italic == italic) slant_matched = true;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (slant_matched && fonts[i]->italic != italic) continue;
        if (best < 0 || std::abs(fonts[i]->weight - bold) < std::abs(fonts[best]->weight - bold))
            best = static_cast<int32_t>(i);
    }
    assert(fonts.empty() == (best < 0));
    return best;
}

std::u16string font_resolve_family(const std::u16string& family, bool with_defaults) {
    if (!family.empty()) {
        if (font_table_has_family(family)) return family;
        const std::vector<std::u16string> stand_ins = font_family_stand_ins(family);
        for (const std::u16string& stand_in : stand_ins)
            if (font_table_has_family(stand_in)) return stand_in;
        // Warned once: the lookup runs for every glyph drawn in the family.
        static auto* warned = new std::set<std::u16string>();
        if (warned->insert(family).second)
            log_wprintf(LOG_WARN, u"unable to load font family '%ls'", family.c_str());
    }
    if (!with_defaults) return {};
    for (const char16_t* fallback : {kFallbackFontFamily, u"Noto Sans"})
        if (font_table_has_family(fallback)) return fallback;
    // Any font draws better than none: the first family of the first face the system listed.
    const SystemFontTable& table = system_font_table();
    for (const auto& [name, faces] : table.families)
        if (!faces.empty() && faces.front() == 0) return name;
    return table.families.empty() ? std::u16string() : table.families.begin()->first;
}

FontFace font_load_system_family(const FontRequest& request) {
    const std::u16string family = font_resolve_family(request.family, true);
    if (family.empty()) return nullptr;
    const SystemFontTable& table = system_font_table();
    auto found = table.families.find(family);
    assert(found != table.families.end() && !found->second.empty());
    std::vector<const SystemFont*> fonts;
    for (size_t position : found->second) fonts.push_back(&table.fonts[position]);
    int32_t chosen = pick_system_font(fonts, request.bold, request.italic);
    assert(chosen >= 0);
    return font_load_file(fonts[chosen]->path, fonts[chosen]->index);
}

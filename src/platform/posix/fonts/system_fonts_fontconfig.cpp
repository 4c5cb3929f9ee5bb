// The system font table from fontconfig's list of installed fonts.
//
// Invariant: the table is filled exactly once (std::call_once) and only read afterwards, so readers
// need no lock.
#include "platform/fonts/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cassert>
#include <mutex>
#include <string>

#include "support/core/text_codecs.h"

namespace {

// The n-th value of the pattern's text property; empty when it has none.
std::u16string string_value(FcPattern* pattern, const char* object, int n) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) return {};
    return utf8_string_to_wide(reinterpret_cast<const char*>(value));
}

// fontconfig's weight scale mapped to the 100..900 scale of font files.
int32_t weight_of(FcPattern* pattern) {
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight) != FcResultMatch) return 400;
    int open_type = FcWeightToOpenType(weight);
    if (open_type < 100) return 100;
    return open_type > 900 ? 900 : open_type;
}

// Adds the faces fontconfig lists. A face without file or family name cannot be loaded by family
// and is left out.
void fill_table(SystemFontTable* table) {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                           static_cast<char*>(nullptr));
    FcFontSet* set = all && wanted ? FcFontList(nullptr, all, wanted) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* face = set->fonts[i];
        SystemFont font;
        font.path = string_value(face, FC_FILE, 0);
        std::u16string first_family = string_value(face, FC_FAMILY, 0);
        if (font.path.empty() || first_family.empty()) continue;
        font.full_name = string_value(face, FC_FULLNAME, 0);
        if (font.full_name.empty()) {
            std::u16string style = string_value(face, FC_STYLE, 0);
            font.full_name = style.empty() ? first_family : first_family + u" " + style;
        }
        int index = 0;
        if (FcPatternGetInteger(face, FC_INDEX, 0, &index) == FcResultMatch) font.index = index;
        font.weight = weight_of(face);
        int slant = FC_SLANT_ROMAN;
        font.italic = FcPatternGetInteger(face, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN;
        const size_t position = table->fonts.size();
        table->fonts.push_back(std::move(font));
        for (int n = 0;; ++n) {
            std::u16string family = string_value(face, FC_FAMILY, n);
            if (family.empty()) break;
            std::vector<size_t>& faces = table->families[family];
            if (faces.empty() || faces.back() != position) faces.push_back(position);
        }
    }
    if (set) FcFontSetDestroy(set);
    if (wanted) FcObjectSetDestroy(wanted);
    if (all) FcPatternDestroy(all);
}

}  // namespace

const SystemFontTable& system_font_table() {
    static SystemFontTable table;
    static std::once_flag built;
    std::call_once(built, [] { fill_table(&table); });
    return table;
}

bool font_table_has_family(const std::u16string& family) {
    if (family.empty()) return false;
    const SystemFontTable& table = system_font_table();
    auto found = table.families.find(family);
    assert(found == table.families.end() || !found->second.empty());
    return found != table.families.end();
}

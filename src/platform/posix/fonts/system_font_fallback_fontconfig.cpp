// The fallback face of a character through fontconfig: the faces ranked for a request by
// FcFontSort, each with its character set, searched for the first that holds the character.
//
// Invariant: the rankings and the answers are only ever added to, under one lock; a ranking's
// character sets are fontconfig's own copies, kept (never destroyed) as long as the process, so the
// pointers stay valid whatever fontconfig does with its cache afterwards.
#include "platform/fonts/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "support/core/text_codecs.h"

namespace {

struct RankedFace {
    SystemFaceFile file;
    FcCharSet* characters = nullptr;  // owned copy
};

struct Request {
    std::u16string family;
    int32_t weight = 400;
    bool italic = false;
    bool operator<(const Request& other) const {
        return std::tie(family, weight, italic) < std::tie(other.family, other.weight, other.italic);
    }
};

struct Ranking {
    std::vector<RankedFace> faces;
    // Code to the position in faces of the face that draws it; -1 when none does.
    std::map<int32_t, int32_t> answers;
};

std::mutex& fallback_lock() {
    static auto* lock = new std::mutex();
    return *lock;
}

std::map<Request, Ranking>& rankings() {
    static auto* made = new std::map<Request, Ranking>();
    return *made;
}

// The faces fontconfig ranks for the request, best first; faces that add no character to the ones
// before them are left out (the sort's trim), as they could never be the first to hold one.
Ranking rank_faces(const Request& request) {
    Ranking ranking;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return ranking;
    if (!request.family.empty())
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(wide_to_utf8_string(request.family).c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(request.weight));
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern* face = sorted->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* characters = nullptr;
        if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) != FcResultMatch || !characters) continue;
        RankedFace ranked;
        ranked.file.path = utf8_string_to_wide(reinterpret_cast<const char*>(file));
        int index = 0;
        if (FcPatternGetInteger(face, FC_INDEX, 0, &index) == FcResultMatch) ranked.file.index = index;
        ranked.characters = FcCharSetCopy(characters);
        ranking.faces.push_back(std::move(ranked));
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return ranking;
}

}  // namespace

bool system_face_for_character(const std::u16string& family, int32_t weight, bool italic, int32_t code,
                               SystemFaceFile* face) {
    if (code < 0) return false;
    std::lock_guard<std::mutex> hold(fallback_lock());
    const Request request{family, weight, italic};
    auto ranked = rankings().find(request);
    if (ranked == rankings().end()) ranked = rankings().emplace(request, rank_faces(request)).first;
    Ranking& ranking = ranked->second;
    auto answered = ranking.answers.find(code);
    if (answered == ranking.answers.end()) {
        int32_t found = -1;
        for (size_t i = 0; i < ranking.faces.size() && found < 0; ++i)
            if (FcCharSetHasChar(ranking.faces[i].characters, static_cast<FcChar32>(code)))
                found = static_cast<int32_t>(i);
        answered = ranking.answers.emplace(code, found).first;
    }
    if (answered->second < 0) return false;
    *face = ranking.faces[static_cast<size_t>(answered->second)].file;
    return true;
}

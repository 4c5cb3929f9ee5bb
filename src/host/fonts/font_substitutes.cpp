// The substitution tables: Windows families to installed families, Windows font files to their
// families.
#include "host/fonts/font_substitutes.h"

#include <cassert>
#include <cstddef>

namespace {

// Stand-in lists by kind of face.
const char16_t* const kSans[] = {u"Noto Sans", u"DejaVu Sans"};
const char16_t* const kVeraLike[] = {u"DejaVu Sans", u"Noto Sans"};  // wide, open faces (Verdana, Tahoma)
const char16_t* const kCondensed[] = {u"DejaVu Sans Condensed", u"Noto Sans", u"DejaVu Sans"};
const char16_t* const kSerif[] = {u"Noto Serif", u"DejaVu Serif"};
const char16_t* const kMono[] = {u"Noto Sans Mono", u"DejaVu Sans Mono"};
const char16_t* const kSymbols[] = {u"Noto Sans Symbols2", u"Noto Sans Symbols", u"DejaVu Sans"};
const char16_t* const kKorean[] = {u"Noto Sans CJK KR", u"Noto Sans KR"};
const char16_t* const kSimplifiedChinese[] = {u"Noto Sans CJK SC", u"Noto Sans SC"};
const char16_t* const kTraditionalChinese[] = {u"Noto Sans CJK TC", u"Noto Sans TC"};
const char16_t* const kJapanese[] = {u"Noto Sans CJK JP", u"Noto Sans JP"};

struct StandIns {
    const char16_t* const* names;
    size_t count;
};
template <size_t N>
constexpr StandIns list(const char16_t* const (&names)[N]) {
    return {names, N};
}

struct FamilyEntry {
    const char16_t* family;  // lower case
    StandIns stand_ins;
};

const FamilyEntry kFamilies[] = {
    {u"segoe ui", list(kSans)},
    {u"segoe ui light", list(kSans)},
    {u"segoe ui semilight", list(kSans)},
    {u"segoe ui semibold", list(kSans)},
    {u"segoe ui black", list(kSans)},
    {u"segoe ui symbol", list(kSymbols)},
    {u"segoe ui emoji", list(kSymbols)},
    {u"arial", list(kSans)},
    {u"arial unicode ms", list(kSans)},
    {u"arial black", list(kSans)},
    {u"arial narrow", list(kCondensed)},
    {u"helvetica", list(kSans)},
    {u"calibri", list(kSans)},
    {u"calibri light", list(kSans)},
    {u"candara", list(kSans)},
    {u"corbel", list(kSans)},
    {u"trebuchet ms", list(kSans)},
    {u"franklin gothic medium", list(kSans)},
    {u"century gothic", list(kSans)},
    {u"gill sans mt", list(kSans)},
    {u"lucida sans unicode", list(kSans)},
    {u"lucida grande", list(kSans)},
    {u"microsoft sans serif", list(kSans)},
    {u"ms sans serif", list(kSans)},
    {u"ms shell dlg", list(kSans)},
    {u"ms shell dlg 2", list(kSans)},
    {u"tahoma", list(kVeraLike)},
    {u"verdana", list(kVeraLike)},
    {u"sans-serif", list(kSans)},
    {u"times new roman", list(kSerif)},
    {u"times", list(kSerif)},
    {u"georgia", list(kSerif)},
    {u"cambria", list(kSerif)},
    {u"constantia", list(kSerif)},
    {u"palatino linotype", list(kSerif)},
    {u"book antiqua", list(kSerif)},
    {u"garamond", list(kSerif)},
    {u"serif", list(kSerif)},
    {u"courier new", list(kMono)},
    {u"courier", list(kMono)},
    {u"consolas", list(kMono)},
    {u"lucida console", list(kMono)},
    {u"monospace", list(kMono)},
    {u"symbol", list(kSymbols)},
    {u"malgun gothic", list(kKorean)},
    {u"gulim", list(kKorean)},
    {u"microsoft yahei", list(kSimplifiedChinese)},
    {u"simsun", list(kSimplifiedChinese)},
    {u"microsoft jhenghei", list(kTraditionalChinese)},
    {u"pmingliu", list(kTraditionalChinese)},
    {u"meiryo", list(kJapanese)},
    {u"ms gothic", list(kJapanese)},
    {u"ms ui gothic", list(kJapanese)},
};

struct FileEntry {
    const char16_t* file;  // lower case, without extension
    const char16_t* family;
};

// The regular, bold, italic and bold italic files of each family (the style's weight and slant pick
// the face of the stand-in, as they pick the file on Windows).
const FileEntry kFiles[] = {
    {u"segoeui", u"Segoe UI"},     {u"segoeuib", u"Segoe UI"},   {u"segoeuii", u"Segoe UI"},
    {u"segoeuiz", u"Segoe UI"},    {u"segoeuil", u"Segoe UI"},   {u"segoeuisl", u"Segoe UI"},
    {u"seguisb", u"Segoe UI"},     {u"seguisym", u"Segoe UI Symbol"}, {u"seguiemj", u"Segoe UI Emoji"},
    {u"arial", u"Arial"},          {u"arialbd", u"Arial"},       {u"ariali", u"Arial"},
    {u"arialbi", u"Arial"},        {u"arialuni", u"Arial Unicode MS"},
    {u"tahoma", u"Tahoma"},        {u"tahomabd", u"Tahoma"},
    {u"verdana", u"Verdana"},      {u"verdanab", u"Verdana"},    {u"verdanai", u"Verdana"},
    {u"verdanaz", u"Verdana"},
    {u"calibri", u"Calibri"},      {u"calibrib", u"Calibri"},    {u"calibrii", u"Calibri"},
    {u"calibriz", u"Calibri"},     {u"calibril", u"Calibri"},
    {u"times", u"Times New Roman"}, {u"timesbd", u"Times New Roman"}, {u"timesi", u"Times New Roman"},
    {u"timesbi", u"Times New Roman"},
    {u"georgia", u"Georgia"},      {u"georgiab", u"Georgia"},    {u"georgiai", u"Georgia"},
    {u"georgiaz", u"Georgia"},
    {u"cour", u"Courier New"},     {u"courbd", u"Courier New"},  {u"couri", u"Courier New"},
    {u"courbi", u"Courier New"},   {u"consola", u"Consolas"},    {u"consolab", u"Consolas"},
    {u"malgun", u"Malgun Gothic"}, {u"malgunbd", u"Malgun Gothic"},
    {u"msyh", u"Microsoft YaHei"}, {u"msyhbd", u"Microsoft YaHei"},
    {u"msjh", u"Microsoft JhengHei"}, {u"msjhbd", u"Microsoft JhengHei"},
    {u"meiryo", u"Meiryo"},        {u"meiryob", u"Meiryo"},
};

char16_t ascii_lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// The name in lower case (ASCII letters only), without blanks around it.
std::u16string folded(const std::u16string& name) {
    size_t begin = 0, end = name.size();
    while (begin < end && (name[begin] == u' ' || name[begin] == u'\t')) ++begin;
    while (end > begin && (name[end - 1] == u' ' || name[end - 1] == u'\t')) --end;
    std::u16string out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) out += ascii_lower(name[i]);
    return out;
}

}  // namespace

std::vector<std::u16string> font_family_stand_ins(const std::u16string& family) {
    const std::u16string key = folded(family);
    for (const FamilyEntry& entry : kFamilies) {
        if (key != entry.family) continue;
        assert(entry.stand_ins.count > 0);
        return {entry.stand_ins.names, entry.stand_ins.names + entry.stand_ins.count};
    }
    return {};
}

std::u16string font_file_family(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    std::u16string name = path.substr(slash == std::u16string::npos ? 0 : slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    const std::u16string key = folded(name);
    for (const FileEntry& entry : kFiles)
        if (key == entry.file) return entry.family;
    return {};
}

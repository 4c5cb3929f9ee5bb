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
    int32_t weight;        // the file's own weight; 0: the regular face, the style's weight
    bool italic;           // the file's face is italic
};

constexpr int32_t kLight = 300, kSemilight = 350, kSemibold = 600, kBold = 700;

// The regular, bold, italic and bold italic files of each family, with the face each holds.
const FileEntry kFiles[] = {
    {u"segoeui", u"Segoe UI", 0, false},         {u"segoeuib", u"Segoe UI", kBold, false},
    {u"segoeuii", u"Segoe UI", 0, true},         {u"segoeuiz", u"Segoe UI", kBold, true},
    {u"segoeuil", u"Segoe UI", kLight, false},   {u"segoeuisl", u"Segoe UI", kSemilight, false},
    {u"seguisb", u"Segoe UI", kSemibold, false}, {u"seguisym", u"Segoe UI Symbol", 0, false},
    {u"seguiemj", u"Segoe UI Emoji", 0, false},
    {u"arial", u"Arial", 0, false},              {u"arialbd", u"Arial", kBold, false},
    {u"ariali", u"Arial", 0, true},              {u"arialbi", u"Arial", kBold, true},
    {u"arialuni", u"Arial Unicode MS", 0, false},
    {u"tahoma", u"Tahoma", 0, false},            {u"tahomabd", u"Tahoma", kBold, false},
    {u"verdana", u"Verdana", 0, false},          {u"verdanab", u"Verdana", kBold, false},
    {u"verdanai", u"Verdana", 0, true},          {u"verdanaz", u"Verdana", kBold, true},
    {u"calibri", u"Calibri", 0, false},          {u"calibrib", u"Calibri", kBold, false},
    {u"calibrii", u"Calibri", 0, true},          {u"calibriz", u"Calibri", kBold, true},
    {u"calibril", u"Calibri", kLight, false},
    {u"times", u"Times New Roman", 0, false},    {u"timesbd", u"Times New Roman", kBold, false},
    {u"timesi", u"Times New Roman", 0, true},    {u"timesbi", u"Times New Roman", kBold, true},
    {u"georgia", u"Georgia", 0, false},          {u"georgiab", u"Georgia", kBold, false},
    {u"georgiai", u"Georgia", 0, true},          {u"georgiaz", u"Georgia", kBold, true},
    {u"cour", u"Courier New", 0, false},         {u"courbd", u"Courier New", kBold, false},
    {u"couri", u"Courier New", 0, true},         {u"courbi", u"Courier New", kBold, true},
    {u"consola", u"Consolas", 0, false},         {u"consolab", u"Consolas", kBold, false},
    {u"malgun", u"Malgun Gothic", 0, false},     {u"malgunbd", u"Malgun Gothic", kBold, false},
    {u"msyh", u"Microsoft YaHei", 0, false},     {u"msyhbd", u"Microsoft YaHei", kBold, false},
    {u"msjh", u"Microsoft JhengHei", 0, false},  {u"msjhbd", u"Microsoft JhengHei", kBold, false},
    {u"meiryo", u"Meiryo", 0, false},            {u"meiryob", u"Meiryo", kBold, false},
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

std::u16string font_file_family(const std::u16string& path) { return font_file_face(path).family; }

FontFileFace font_file_face(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    std::u16string name = path.substr(slash == std::u16string::npos ? 0 : slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    const std::u16string key = folded(name);
    for (const FileEntry& entry : kFiles)
        if (key == entry.file) return {entry.family, entry.weight, entry.italic};
    return {};
}

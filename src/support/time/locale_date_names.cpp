// Reads month and day names, designators and date/time formats from the C library's locale data
// (newlocale and nl_langinfo_l) and turns strftime formats into date and time pictures.
#include "support/time/locale_date_names.h"

#include <langinfo.h>
#include <locale.h>

#include <cassert>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "support/core/text_codecs.h"
#include "support/text/locale_table.h"

namespace {

constexpr uint32_t kEnglishUnitedStates = 0x0409;

// Letters a date or time picture reads as fields; literal text holding one is quoted.
bool is_picture_letter(char16_t c) { return std::u16string_view(u"dMyhHmst").find(c) != std::u16string_view::npos; }

// The picture of one conversion: c the conversion character, unpadded for the '-' flag. Empty when
// no picture expresses it.
std::u16string conversion_picture(char16_t c, bool unpadded) {
    switch (c) {
        case u'd': return unpadded ? u"d" : u"dd";
        case u'e': return u"d";  // space-padded day: pictures have no space padding
        case u'm': return unpadded ? u"M" : u"MM";
        case u'y': return unpadded ? u"y" : u"yy";
        case u'Y': return u"yyyy";
        case u'b':
        case u'h': return u"MMM";
        case u'B': return u"MMMM";
        case u'a': return u"ddd";
        case u'A': return u"dddd";
        case u'H': return unpadded ? u"H" : u"HH";
        case u'k': return u"H";
        case u'I': return unpadded ? u"h" : u"hh";
        case u'l': return u"h";
        case u'M': return unpadded ? u"m" : u"mm";
        case u'S': return unpadded ? u"s" : u"ss";
        case u'p':
        case u'P': return u"tt";
        case u'D': return u"MM/dd/yy";
        case u'F': return u"yyyy-MM-dd";
        case u'T': return u"HH:mm:ss";
        case u'R': return u"HH:mm";
        case u'r': return u"hh:mm:ss tt";
        default: return {};
    }
}

// Appends literal text, quoted when it holds a picture letter; a quote is written as two.
void append_literal(std::u16string& out, const std::u16string& text) {
    if (text.empty()) return;
    bool quote = false;
    for (char16_t c : text) quote = quote || is_picture_letter(c);
    if (quote) out += u'\'';
    for (char16_t c : text) {
        if (c == u'\'') out += u'\'';
        out += c;
    }
    if (quote) out += u'\'';
}

// The text the locale gives for item, decoded from UTF-8 ("" when it gives none).
std::u16string locale_text(nl_item item, locale_t locale) {
    const char* text = nl_langinfo_l(item, locale);
    return text ? utf8_cstr_to_wide(text) : std::u16string();
}

// "de_DE" -> "de_DE.UTF-8", "sr_RS@latin" -> "sr_RS.UTF-8@latin".
std::string utf8_locale_name(const char* posix_key) {
    std::string name(posix_key);
    size_t modifier = name.find('@');
    if (modifier == std::string::npos) return name + ".UTF-8";
    return name.substr(0, modifier) + ".UTF-8" + name.substr(modifier);
}

// The locale table's POSIX key of an identifier, or null.
const char* posix_key_of(uint32_t lcid) {
    for (const LocaleEntry& e : kLocaleEntries)
        if (e.lcid == lcid) return e.posix;
    return nullptr;
}

// Points the record's view at its texts.
void point_view(LocaleDateRecord* r) {
    const std::u16string* t = r->texts;
    for (int i = 0; i < 12; ++i) r->view.month_names[i] = t[i].c_str();
    for (int i = 0; i < 12; ++i) r->view.abbreviated_months[i] = t[12 + i].c_str();
    for (int i = 0; i < 7; ++i) r->view.day_names[i] = t[24 + i].c_str();
    for (int i = 0; i < 7; ++i) r->view.abbreviated_days[i] = t[31 + i].c_str();
    r->view.am_designator = t[38].c_str();
    r->view.pm_designator = t[39].c_str();
    r->view.short_date_picture = t[40].c_str();
    r->view.time_picture = t[41].c_str();
    r->view.long_date_picture = date_locale_en_us().long_date_picture;
}

}  // namespace

std::u16string picture_from_strftime(const char* format) {
    if (!format || !*format) return {};
    std::u16string text = utf8_cstr_to_wide(format);
    std::u16string out, literal;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            literal += text[i];
            continue;
        }
        bool unpadded = i + 1 < text.size() && text[i + 1] == u'-';
        if (unpadded) ++i;
        if (i + 1 >= text.size()) return {};  // a format that ends inside a conversion
        char16_t c = text[++i];
        if (c == u'%' && !unpadded) {
            literal += u'%';
            continue;
        }
        std::u16string field = conversion_picture(c, unpadded);
        if (field.empty()) return {};
        append_literal(out, literal);
        literal.clear();
        // Two fields of the same letter side by side would read as one longer field.
        if (!out.empty() && out.back() == field.front()) return {};
        out += field;
    }
    append_literal(out, literal);
    return out;
}

bool load_locale_date_record(const char* posix_key, LocaleDateRecord* out) {
    assert(out);
    if (!posix_key || !*posix_key) return false;
    locale_t locale = newlocale(LC_CTYPE_MASK | LC_TIME_MASK, utf8_locale_name(posix_key).c_str(), locale_t(0));
    if (!locale) return false;
    if (std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") != 0) {
        freelocale(locale);
        return false;
    }
    static const nl_item kMonths[12] = {MON_1, MON_2, MON_3, MON_4, MON_5, MON_6,
                                        MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    static const nl_item kShortMonths[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                                             ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
    static const nl_item kDays[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};  // DAY_1 is Sunday
    static const nl_item kShortDays[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
    std::u16string* t = out->texts;
    for (int i = 0; i < 12; ++i) t[i] = locale_text(kMonths[i], locale);
    for (int i = 0; i < 12; ++i) t[12 + i] = locale_text(kShortMonths[i], locale);
    for (int i = 0; i < 7; ++i) t[24 + i] = locale_text(kDays[i], locale);
    for (int i = 0; i < 7; ++i) t[31 + i] = locale_text(kShortDays[i], locale);
    t[38] = locale_text(AM_STR, locale);
    t[39] = locale_text(PM_STR, locale);
    t[40] = picture_from_strftime(nl_langinfo_l(D_FMT, locale));
    t[41] = picture_from_strftime(nl_langinfo_l(T_FMT, locale));
    freelocale(locale);
    if (t[40].empty()) t[40] = date_locale_en_us().short_date_picture;
    if (t[41].empty()) t[41] = date_locale_en_us().time_picture;
    point_view(out);
    return true;
}

const DateLocale& date_locale_for_lcid(uint32_t lcid) {
    if (lcid == kEnglishUnitedStates) return date_locale_en_us();
    // Both live to the end of the process: records handed out must stay valid.
    static std::mutex* lock = new std::mutex;
    static auto* cache = new std::map<uint32_t, const DateLocale*>;
    std::lock_guard<std::mutex> hold(*lock);
    auto it = cache->find(lcid);
    if (it != cache->end()) return *it->second;
    const DateLocale* found = &date_locale_en_us();
    auto* record = new LocaleDateRecord;
    if (load_locale_date_record(posix_key_of(lcid), record))
        found = &record->view;
    else
        delete record;
    cache->emplace(lcid, found);
    return *found;
}

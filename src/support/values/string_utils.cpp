// The string object, its pool, the constructors and the queries on strings.
#include "support/values/string_utils.h"

#include <new>

#include "support/core/block_pool.h"
#include "support/core/counters.h"
#include "support/core/error_log.h"
#include "support/core/global_slot.h"
#include "support/core/gc.h"
#include "support/core/gc_stress.h"
#include "support/core/runtime_switches.h"
#include "support/core/stat_counters.h"
#include "support/core/text_codecs.h"

namespace {

// The pool lives in the library's static data, which the collector scans.
GlobalSlot<BlockPool> g_pool;

void count(StatCounter* counter) {
    if (counter) counter->increment();
}

string* fresh_string() {
    // A record of exactly its 32 bytes: its buffer pointer comes first and its last word is inline
    // text, which the collector need not scan.
    void* block = gc_alloc_record(sizeof(string), __FILE__, __LINE__);
    if (!block) log_printf(LOG_FATAL, "Out of memory allocating a string.");
    auto* s = new (block) string();
    count(counters::NumAllocatedStrings);
    // The finaliser only counts. A finalisable block costs the collector a table entry and a second
    // marking pass, which made string-heavy code 1.7 times as slow and a quarter bigger, so strings
    // are counted only while the leak report (show-orphans) is asked for.
    if (runtime_switches().show_orphans) gc_register_finalizer(block, string_finalize);
    return s;
}

// A pooled object holding exactly these units (possibly none: an object of length 0).
string* string_of(const char16_t* units, size_t count) {
    string* s = string_alloc();
    s->assign(units, count);
    return s;
}

}  // namespace

string* string_alloc() {
    if (BlockPool* pool = g_pool.get()) {
        if (void* block = pool->take()) {
            count(counters::NumRecycledStrings);
            gc_stress_point();  // a recycled object is an allocation to the caller
            return static_cast<string*>(block);
        }
    }
    return fresh_string();
}

void string_release(string* s) {
    if (!s) return;
    if (BlockPool* pool = g_pool.get()) pool->give(s);
}

void string_finalize(void*) {
    // The object is not destroyed: a block that was unreachable only to code hiding its pointer from
    // the collector may still be used after its finaliser ran. Its buffer goes with it.
    count(counters::NumFinalizedStrings);
}

void string_pool_build() { g_pool.build("string pool"); }

void string_pool_destroy() { g_pool.destroy(); }

string* string_copy(const string* s) {
    if (!s) return nullptr;
    string* copy = string_alloc();
    copy->assign(*s);
    return copy;
}

string* string_from_utf8(const char* text) {
    if (!text || !*text) return nullptr;
    // Plain ASCII (most literals) widens unit for unit, without a decoding pass and a temporary.
    size_t count = 0;
    while (text[count] && static_cast<unsigned char>(text[count]) < 0x80) ++count;
    if (!text[count]) {
        string* s = string_alloc();
        s->assign(text, text + count);
        return s;
    }
    std::u16string wide = utf8_cstr_to_wide(text);
    return string_of(wide.data(), wide.size());
}

string* string_from_std_string(const std::string& utf8) {
    if (utf8.empty()) return nullptr;
    std::u16string wide = utf8_string_to_wide(utf8);
    return string_of(wide.data(), wide.size());
}

string* string_from_wstring(const std::u16string& text) {
    if (text.empty()) return nullptr;
    return string_of(text.data(), text.size());
}

string* string_from_int(int32_t value) { return string_from_wstring(int_to_wide_text(value)); }

string* string_trim_copy(const string* s) {
    if (!s) return nullptr;
    size_t end = s->size();
    while (end > 0 && is_wide_space((*s)[end - 1])) --end;
    if (end == 0) return nullptr;
    size_t begin = 0;
    while (is_wide_space((*s)[begin])) ++begin;  // stops at the last non-space unit at the latest
    return string_of(s->data() + begin, end - begin);
}

bool string_is_empty(const string* s) { return !s || s->empty(); }

int32_t string_length(const string* s) { return s ? static_cast<int32_t>(s->size()) : 0; }

bool string_equals(const string* a, const string* b) {
    if (string_is_empty(a)) return string_is_empty(b);
    return !string_is_empty(b) && *a == *b;
}

std::string string_to_utf8(const string* s) { return s ? wide_to_utf8(s->data(), s->size()) : std::string(); }

std::u16string string_to_wstring(const string* s) { return s ? std::u16string(s->data(), s->size()) : std::u16string(); }

namespace {

// The escape letter of a unit that is written as a backslash and a letter, or 0.
char escape_letter(char32_t c, bool escape_nul) {
    switch (c) {
        case 0: return escape_nul ? '0' : 0;
        case '\t': return 't';
        case '\n': return 'n';
        case '\r': return 'r';
        case '\'': return '\'';
        case '\\': return '\\';
        default: return 0;
    }
}

}  // namespace

std::string string_c_escape_utf8(const string* s) {
    if (!s) return "(null)";
    std::u16string escaped;
    escaped.reserve(s->size());
    for (char16_t unit : *s) {
        if (char letter = escape_letter(unit, true)) {
            escaped.push_back(u'\\');
            escaped.push_back(static_cast<char16_t>(letter));
        } else {
            escaped.push_back(unit);
        }
    }
    return wide_to_utf8_string(escaped);
}

std::string c_escape_text(const char* text) {
    std::string escaped;
    if (!text) return escaped;
    for (; *text; ++text) {
        if (char letter = escape_letter(static_cast<unsigned char>(*text), false)) {
            escaped.push_back('\\');
            escaped.push_back(letter);
        } else {
            escaped.push_back(*text);
        }
    }
    return escaped;
}

bool is_wide_space(char16_t unit) {
    if (unit <= 0x20) return unit == 0x20 || (unit >= 0x09 && unit <= 0x0D);
    if (unit < 0x85) return false;
    switch (unit) {
        case 0x0085: case 0x00A0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return unit >= 0x2000 && unit <= 0x200A;
    }
}

void std_string_to_upper(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

extern "C" {

string* to__PZ6string__PKc(const char* text) { return string_from_utf8(text); }

void aS__v__PPZ6stringPZ6string(string** target, const string* source) {
    if (!target) return;
    // Giving the old value back first would let another thread take and overwrite it before it is
    // copied; a variable assigned to itself keeps its object.
    if (source && source == *target && !source->empty()) return;
    string_release(*target);
    *target = string_is_empty(source) ? nullptr : string_copy(source);
}

void aS__v__PPZ6stringPKc(string** target, const char* text) {
    if (!target) return;
    string_release(*target);
    *target = string_from_utf8(text);
}

void D1__v__PZ6string(string* s) { string_release(s); }

}  // extern "C"

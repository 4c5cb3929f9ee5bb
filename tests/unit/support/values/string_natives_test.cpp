// The script's string functions (comparison, building, cutting, case mapping, searching, splitting)
// and the Unicode simple case mapping under them.
#include "support/values/string_natives.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "helpers/log_capture.h"
#include "support/core/type_queries.h"
#include "support/values/unicode_case.h"

namespace {

// A string holding the text; null for u"" unless an object of length 0 is asked for.
string* make(const std::u16string& text) { return string_from_wstring(text); }

// Gives a string object of length 0, which is distinct from null although the comparisons treat
// the two as equal. The clear is needed because an object taken from the pool can still hold its
// old text.
string* empty_object() {
    string* s = string_alloc();
    s->clear();
    return s;
}

// The text of a result, "<null>" for null; gives the result back to the pool.
std::u16string take(string* s) {
    // The units are copied out before the release, since the object may be handed out again
    // afterwards. The caller must not use the pointer after this call.
    std::u16string text = s ? std::u16string(s->data(), s->size()) : u"<null>";
    string_release(s);
    return text;
}

// The elements of an array of strings at indexes 0, 1, ... ("<null>" for a null element).
std::vector<std::u16string> elements(MAP* array) {
    std::vector<std::u16string> out;
    // The walk covers keys 0 to length - 1, so it suits arrays without gaps. With keys 0 and 5 it
    // would look at 0 and 1 and never reach 5.
    for (int32_t i = 0; i < length__i__PZ3map(array); ++i) {
        auto* element = *static_cast<string**>(i32_ix__Pv__PPZ3mapii(&array, TYPE_STRING, i));
        out.push_back(element ? std::u16string(element->data(), element->size()) : u"<null>");
    }
    return out;
}

// One call's string result and the text it should have ("<null>" for null).
struct TextCase {
    // The result is computed while the table is being built, so the calls of all rows have run
    // before the first expectation is checked. The loop then passes each result to take once,
    // which releases it.
    const char* what;
    string* result;
    std::u16string expected;
};

MAP* string_array(const std::vector<std::u16string>& texts) {
    // The array starts as null and comes into being with the first element created through its
    // address. An empty list therefore gives null, and an empty text is stored as a null element,
    // because make returns null for it.
    MAP* array = nullptr;
    for (size_t i = 0; i < texts.size(); ++i)
        *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(&array, TYPE_STRING, static_cast<int32_t>(i))) = make(texts[i]);
    return array;
}

}  // namespace

// ---- Comparison and inspection ----

TEST(StringCompare, OrdinalOrderWithEmptyFirst) {
    struct Case {
        const char* what;
        string* a;
        string* b;
        bool eq, lt, le, gt, ge;
    };
    // Exactly one of eq, lt and gt holds in each row, and null ranks the same as an object of
    // length 0. The U+FFFF row fails if units are compared as signed 16-bit values, where it would
    // be -1 and sort before the letter. Each row owns its two strings, which the loop releases.
    const Case cases[] = {
        {"null, null", nullptr, nullptr, true, false, true, false, true},
        {"null, a", nullptr, make(u"a"), false, true, true, false, false},
        {"a, null", make(u"a"), nullptr, false, false, false, true, true},
        {"length 0, null", empty_object(), nullptr, true, false, true, false, true},
        {"a, b", make(u"a"), make(u"b"), false, true, true, false, false},
        {"ab, a (prefix first)", make(u"ab"), make(u"a"), false, false, false, true, true},
        {"Z, a (no case folding)", make(u"Z"), make(u"a"), false, true, true, false, false},
        {"a, U+FFFF (unsigned units)", make(u"a"), make(u"\uFFFF"), false, true, true, false, false},
        {"equal texts", make(u"x\u00E9"), make(u"x\u00E9"), true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eq__b__PZ6stringPZ6string(c.a, c.b), c.eq);
        EXPECT_EQ(ne__b__PZ6stringPZ6string(c.a, c.b), !c.eq);
        EXPECT_EQ(lt__b__PZ6stringPZ6string(c.a, c.b), c.lt);
        EXPECT_EQ(le__b__PZ6stringPZ6string(c.a, c.b), c.le);
        EXPECT_EQ(gt__b__PZ6stringPZ6string(c.a, c.b), c.gt);
        EXPECT_EQ(ge__b__PZ6stringPZ6string(c.a, c.b), c.ge);
        string_release(c.a);
        string_release(c.b);
    }
}

TEST(StringCompare, EqualsCTextAndInspection) {
    string* word = make(u"gr\u00FC\u00DFe");
    // The C text is read as UTF-8: seven bytes here against five units. The literal is split
    // before the final letter because a hex escape takes in every hex digit that follows, and e is
    // one.
    EXPECT_TRUE(eq__b__PZ6stringPKc(word, "gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_FALSE(eq__b__PZ6stringPKc(word, "grusse"));
    EXPECT_TRUE(eq__b__PZ6stringPKc(nullptr, ""));
    EXPECT_TRUE(eq__b__PZ6stringPKc(nullptr, nullptr));  // a null C text reads as empty
    EXPECT_FALSE(eq__b__PZ6stringPKc(word, nullptr));

    EXPECT_FALSE(nt__b__PZ6string(word));
    EXPECT_TRUE(nt__b__PZ6string(nullptr));
    EXPECT_EQ(length__i__PZ6string(word), 5);
    EXPECT_EQ(length__i__PZ6string(nullptr), 0);
    EXPECT_EQ(ord__i__PZ6string(word), 'g');
    // Units are unsigned, so the highest one gives 65535 and not -1.
    EXPECT_EQ(ord__i__PZ6string(make(u"\uFFFF")), 0xFFFF);
    EXPECT_EQ(ord__i__PZ6string(nullptr), 0);
    string_release(word);
}

TEST(StringCompare, EqualsAnAsciiCTextUnitByUnit) {
    struct Case {
        const char16_t* string;
        const char* text;
        bool equal;
    };
    // The rows cover both ways a comparison can stop early, with the string or the C text running
    // out first. U+0161 has the low byte 0x61, the letter a, so narrowing a unit to a byte would
    // report a false match. The emoji takes two units but four bytes, so unequal counts alone do
    // not mean unequal texts.
    const Case cases[] = {
        {u"(null)", "(null)", true},
        {u"(null", "(null)", false},             // a proper prefix
        {u"(null))", "(null)", false},
        {u"(nulL)", "(null)", false},            // letter case counts
        {u"\u0161", "a", false},                 // a unit whose low byte is the letter
        {u"a\u00E9", "a", false},
        {u"\U0001F600", "\xF0\x9F\x98\x80", true},  // a pair of units against four bytes
        {u"x", "x\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        string* s = make(c.string);
        EXPECT_EQ(eq__b__PZ6stringPKc(s, c.text), c.equal) << c.text;
        string_release(s);
    }
}

TEST(StringIndex, InsideAddressesTheUnitOutsideLogsAndGivesAZeroScratchUnit) {
    string* s = make(u"abc");
    // The result is the address of the unit inside the string, so the store below changes the
    // string in place.
    char16_t* unit = ix__Pt__PZ6stringi(s, 1);
    *unit = u'X';
    EXPECT_EQ(*s, u"aXc");

    // The three indexes are one below the range, the length itself and the lowest int32. The
    // capture is made anew for each, so the message found must come from that call.
    for (int32_t index : {-1, 3, std::numeric_limits<int32_t>::min()}) {
        LogCapture log;
        char16_t* scratch = ix__Pt__PZ6stringi(s, index);
        // The previous round stored an exclamation mark through its scratch pointer, so this also
        // checks that no earlier store shows up in a later result.
        EXPECT_EQ(*scratch, 0) << index;
        EXPECT_TRUE(log.contains("string index out of bounds.")) << index;
        *scratch = u'!';  // a store through it changes no string
    }
    EXPECT_EQ(*ix__Pt__PZ6stringi(nullptr, 0), 0);
    EXPECT_EQ(*s, u"aXc");
    string_release(s);
}

// ---- Building ----

TEST(StringBuild, PlusAndAppend) {
    EXPECT_EQ(pl__PZ6string__PZ6stringPZ6string(nullptr, nullptr), nullptr);
    string* a = make(u"ab");
    string* sum = pl__PZ6string__PZ6stringPZ6string(nullptr, a);
    EXPECT_NE(sum, a);  // a copy, never the argument itself
    EXPECT_EQ(take(sum), u"ab");
    EXPECT_EQ(take(pl__PZ6string__PZ6stringPZ6string(a, make(u"cd"))), u"abcd");

    // From here target and a point to the same object, so appending through target also changes
    // the text of a.
    string* target = a;
    pL__v__PPZ6stringPZ6string(&target, nullptr);
    EXPECT_EQ(target, a);
    pL__v__PPZ6stringPZ6string(&target, target);  // appending a string to itself
    EXPECT_EQ(target, a);  // in place
    EXPECT_EQ(*target, u"abab");

    string* null_target = nullptr;
    // A null variable receives a new object with a copy of the text. That text is already doubled,
    // because the self-append above worked on the object of a.
    pL__v__PPZ6stringPZ6string(&null_target, a);
    ASSERT_NE(null_target, nullptr);
    EXPECT_NE(null_target, a);
    EXPECT_EQ(take(null_target), u"abab");
    pL__v__PPZ6stringPZ6string(nullptr, a);  // no variable: nothing happens
    string_release(a);
}

TEST(StringBuild, ConcatCountsItsArgumentsAndNamesNullPointers) {
    string* a = make(u"a");
    // A null pointer contributes the text "(null)", whereas an object of length 0 contributes
    // nothing, as the next call shows. The cast passes the null as a string pointer through the
    // variable arguments.
    EXPECT_EQ(take(concat__PZ6string__PZ6stringz(2, a, static_cast<string*>(nullptr))), u"a(null)");
    EXPECT_EQ(take(concat__PZ6string__PZ6stringz(3, a, empty_object(), make(u"bc"))), u"abc");
    // The count decides, not the arguments present: with 0 the string that follows is ignored and
    // the result is null.
    EXPECT_EQ(concat__PZ6string__PZ6stringz(0, a), nullptr);
    string* nothing = concat__PZ6string__PZ6stringz(1, empty_object());
    ASSERT_NE(nothing, nullptr);  // a new object even when every text is empty
    EXPECT_TRUE(nothing->empty());
    string_release(nothing);
    string_release(a);
}

TEST(StringBuild, RepeatChrAndJoin) {
    string* ab = make(u"ab");
    EXPECT_EQ(take(repeat__PZ6string__PZ6stringi(ab, 3)), u"ababab");
    EXPECT_EQ(repeat__PZ6string__PZ6stringi(ab, 0), nullptr);
    EXPECT_EQ(repeat__PZ6string__PZ6stringi(nullptr, 3), nullptr);
    // The input has three units with a zero in the middle. Repeating uses only the part before the
    // zero, so two copies of "a" come out.
    EXPECT_EQ(take(repeat__PZ6string__PZ6stringi(make(std::u16string(u"a\0b", 3)), 2)), u"aa");
    {
        LogCapture log;  // longer than any int32 position: refused, not a failed allocation
        // Two units times 2147483647 would need 4294967294 units.
        EXPECT_EQ(repeat__PZ6string__PZ6stringi(ab, std::numeric_limits<int32_t>::max()), nullptr);
        EXPECT_TRUE(log.contains("repeat"));
    }

    // Only the low 16 bits count: 0x10041 becomes 0x41, the letter A. Zero is a valid unit as well
    // and gives a string of length 1, not null.
    EXPECT_EQ(take(chr__PZ6string__i(0x10041)), u"A");
    EXPECT_EQ(take(chr__PZ6string__i(0)), std::u16string(1, u'\0'));

    // The middle element is stored as null. Join treats it as empty text but still puts separators
    // on both sides of it.
    MAP* array = string_array({u"a", u"", u"c"});
    EXPECT_EQ(take(join__PZ6string__PA_PZ6stringPZ6string(array, make(u", "))), u"a, , c");
    EXPECT_EQ(take(join__PZ6string__PA_PZ6stringPZ6string(array, nullptr)), u"ac");
    EXPECT_EQ(join__PZ6string__PA_PZ6stringPZ6string(nullptr, ab), nullptr);

    // Keys 0 and 5: indexes 0 and 1 are read, the missing 1 as empty, and the array is not changed.
    MAP* gappy = string_array({u"x"});
    *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(&gappy, TYPE_STRING, 5)) = make(u"y");
    EXPECT_EQ(take(join__PZ6string__PA_PZ6stringPZ6string(gappy, ab)), u"xab");
    // Reading the missing index 1 through a creating access would have raised the length to 3.
    EXPECT_EQ(length__i__PZ3map(gappy), 2);

    MAP* numbers = nullptr;
    *static_cast<int32_t*>(i32_ix_create__Pv__PPZ3mapii(&numbers, TYPE_INT32, 0)) = 7;
    // The elements are integers, not strings, so join gives null and does not convert them.
    EXPECT_EQ(join__PZ6string__PA_PZ6stringPZ6string(numbers, ab), nullptr);
    MAP* only_string_keys = nullptr;
    // The only entry sits under a string key, so there is no element at an integer index to join.
    str_ix_create__Pv__PPZ3mapiPZ6string(&only_string_keys, TYPE_STRING, ab);
    EXPECT_EQ(join__PZ6string__PA_PZ6stringPZ6string(only_string_keys, ab), nullptr);
    string_release(ab);
}

// ---- Cutting ----

TEST(StringCut, LeftRightMid) {
    string* abc = make(u"abc");
    // An empty cut is null, never an object of length 0, and counts past the end are limited to
    // what is left. In the last row start plus count would be 2147483648, which overflows int32,
    // so the limit cannot be found by adding them in that type. All rows read the same string,
    // which must stay unchanged.
    const TextCase cases[] = {
        {"left 2", left__PZ6string__PZ6stringi(abc, 2), u"ab"},
        {"left beyond", left__PZ6string__PZ6stringi(abc, 9), u"abc"},
        {"left 0", left__PZ6string__PZ6stringi(abc, 0), u"<null>"},
        {"left of null", left__PZ6string__PZ6stringi(nullptr, 2), u"<null>"},
        {"right 2", right__PZ6string__PZ6stringi(abc, 2), u"bc"},
        {"right beyond", right__PZ6string__PZ6stringi(abc, 9), u"abc"},
        {"right -1", right__PZ6string__PZ6stringi(abc, -1), u"<null>"},
        {"mid 1", mid__PZ6string__PZ6stringi(abc, 1), u"bc"},
        {"mid at length", mid__PZ6string__PZ6stringi(abc, 3), u"<null>"},
        {"mid -1", mid__PZ6string__PZ6stringi(abc, -1), u"<null>"},
        {"mid 1, 100", mid__PZ6string__PZ6stringii(abc, 1, 100), u"bc"},
        {"mid 0, 1", mid__PZ6string__PZ6stringii(abc, 0, 1), u"a"},
        {"mid 1, 0", mid__PZ6string__PZ6stringii(abc, 1, 0), u"<null>"},
        {"mid 3, 1", mid__PZ6string__PZ6stringii(abc, 3, 1), u"<null>"},
        {"mid 1, INT32_MAX", mid__PZ6string__PZ6stringii(abc, 1, std::numeric_limits<int32_t>::max()), u"bc"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(take(c.result), c.expected) << c.what;
    string_release(abc);
}

TEST(StringCut, TrimsUseUnicodeWhiteSpace) {
    // The text starts with an ideographic space, a tab and a space, and ends with a no-break space
    // and a newline. Trimming for ASCII alone would leave the wide spaces in place. The space
    // between the letters must survive.
    string* padded = make(u"\u3000\t a b\u00A0\n");
    EXPECT_EQ(take(ltrim__PZ6string__PZ6string(padded)), u"a b\u00A0\n");
    EXPECT_EQ(take(rtrim__PZ6string__PZ6string(padded)), u"\u3000\t a b");
    EXPECT_EQ(take(trim__PZ6string__PZ6string(padded)), u"a b");
    string* blank = make(u" \t\u2003");
    // When nothing but white space is present, the trims give null and not an empty object.
    EXPECT_EQ(ltrim__PZ6string__PZ6string(blank), nullptr);
    EXPECT_EQ(rtrim__PZ6string__PZ6string(blank), nullptr);
    EXPECT_EQ(trim__PZ6string__PZ6string(blank), nullptr);
    EXPECT_EQ(ltrim__PZ6string__PZ6string(nullptr), nullptr);
    string_release(padded);
    string_release(blank);
}

TEST(StringCase, UpperAndLowerMapByUnicodeNotByTheCLocale) {
    struct Case {
        std::u16string text, upper, lower;
    };
    // These are simple mappings, one code point to one, so the length never changes. Letters
    // beyond U+FFFF need their two surrogates joined before the lookup. In the last row the high
    // surrogate is followed by an ordinary letter, which must still be mapped and not be taken as
    // the second half of a pair.
    const Case cases[] = {
        {u"Hello, World 1", u"HELLO, WORLD 1", u"hello, world 1"},
        {u"\u00E4\u00F6\u00FC \u00C4\u00D6\u00DC", u"\u00C4\u00D6\u00DC \u00C4\u00D6\u00DC", u"\u00E4\u00F6\u00FC \u00E4\u00F6\u00FC"},
        // Sharp s has no one-unit upper case and keeps itself; the capital sharp s lower-cases to it.
        {u"\u00DF\u1E9E", u"\u00DF\u1E9E", u"\u00DF\u00DF"},
        {u"\u03A3\u03C3\u03C2", u"\u03A3\u03A3\u03A3", u"\u03C3\u03C3\u03C2"},  // no final-sigma rule
        {u"\u0130i\u0131I", u"\u0130III", u"ii\u0131i"},  // not Turkish rules
        {u"\u01C5", u"\u01C4", u"\u01C6"},                  // title-case digraph
        {u"\u1FB3", u"\u1FBC", u"\u1FB3"},                  // alpha with ypogegrammeni
        {u"\u0436\u0416", u"\u0416\u0416", u"\u0436\u0436"},
        {u"\uFF41\uFF21", u"\uFF21\uFF21", u"\uFF41\uFF41"},  // full-width letters
        {u"\U00010428\U00010400", u"\U00010400\U00010400", u"\U00010428\U00010428"},  // surrogate pairs
        {u"\xD801x\xDC00", u"\xD801X\xDC00", u"\xD801x\xDC00"},  // lone surrogates stay
    };
    for (const Case& c : cases) {
        // Both calls get the same object, so the second expectation also fails if upper changes
        // its argument in place.
        string* s = make(c.text);
        EXPECT_EQ(take(upper__PZ6string__PZ6string(s)), c.upper);
        EXPECT_EQ(take(lower__PZ6string__PZ6string(s)), c.lower);
        string_release(s);
    }
    EXPECT_EQ(upper__PZ6string__PZ6string(nullptr), nullptr);
    // An object of length 0 maps to null, the same result as for a null argument.
    EXPECT_EQ(lower__PZ6string__PZ6string(empty_object()), nullptr);
}

TEST(UnicodeCase, CodePointsAndCaselessKeys) {
    EXPECT_EQ(unicode_simple_upper(U'\u00B5'), U'\u039C');   // micro sign
    EXPECT_EQ(unicode_simple_upper(U'\u017F'), U'S');        // long s
    EXPECT_EQ(unicode_simple_lower(U'\u212A'), U'k');        // Kelvin sign
    EXPECT_EQ(unicode_simple_lower(U'\u2C2F'), U'\u2C5F');   // Glagolitic, added in Unicode 14
    EXPECT_EQ(unicode_simple_upper(U'\U0001E922'), U'\U0001E900');  // Adlam
    EXPECT_EQ(unicode_simple_upper(U'7'), U'7');
    // A surrogate and a value above the last code point, 0x10FFFF, come back unchanged. They are
    // written as numbers because neither is allowed as a character literal.
    EXPECT_EQ(unicode_simple_upper(0xD800), 0xD800u);
    EXPECT_EQ(unicode_simple_lower(0x110000), 0x110000u);
    // Lowering both sides gives equal keys for texts that differ only in case, including the
    // letter outside ASCII.
    EXPECT_EQ(unicode_lower_text(u"Music/\u00C4rger.MP3"), unicode_lower_text(u"music/\u00E4RGER.mp3"));
    // In this block capitals and small letters take turns, so U+0101 maps down by one while its
    // neighbour U+0100 is already a capital. One offset for the whole range would get half of them
    // wrong.
    EXPECT_EQ(unicode_upper_text(u"\u0101\u0100"), u"\u0100\u0100");  // alternating Latin Extended-A
}

// ---- Searching, replacing, splitting ----

TEST(StringSearch, InstrAndInstrrev) {
    // By index, "bc" stands at 1 and 7 and "BC" at 4; the expected positions below follow from
    // that.
    string* text = make(u"abcABCabc");
    string* lower = make(u"bc");
    string* upper = make(u"BC");
    struct Case {
        const char* what;
        int32_t result, expected;
    };
    // The number argument is where a forward search begins, but for the reverse search it is the
    // lowest index a match may have: "BC" at 4 is found with 4 and missed with 5. -1 stands both
    // for no match and for a start or pattern that cannot be used. Strings made inside a row are
    // not released here and are left to the collector.
    const Case cases[] = {
        {"first", instr__i__PZ6stringPZ6stringib(text, lower, 0, true), 1},
        {"from 2", instr__i__PZ6stringPZ6stringib(text, lower, 2, true), 7},
        {"caseless from 2", instr__i__PZ6stringPZ6stringib(text, lower, 2, false), 4},
        {"case kept", instr__i__PZ6stringPZ6stringib(text, upper, 0, true), 4},
        {"start at length", instr__i__PZ6stringPZ6stringib(text, make(u"c"), 9, true), -1},
        {"start at last unit", instr__i__PZ6stringPZ6stringib(text, make(u"c"), 8, true), 8},
        {"negative start", instr__i__PZ6stringPZ6stringib(text, lower, -1, true), -1},
        {"empty pattern", instr__i__PZ6stringPZ6stringib(text, nullptr, 0, true), -1},
        {"empty text", instr__i__PZ6stringPZ6stringib(nullptr, lower, 0, true), -1},
        {"longer pattern", instr__i__PZ6stringPZ6stringib(lower, text, 0, true), -1},
        {"caseless non-ASCII", instr__i__PZ6stringPZ6stringib(make(u"x\u00C4\u0416"), make(u"\u00E4\u0436"), 0, false), 1},
        // letters outside ASCII that lower to an ASCII letter (capital I with dot, the Kelvin sign)
        {"caseless into ASCII", instr__i__PZ6stringPZ6stringib(make(u"x\u0130"), make(u"i"), 0, false), 1},
        {"rev caseless into ASCII", instrrev__i__PZ6stringPZ6stringib(make(u"\u212Ax"), make(u"K"), 0, false), 0},
        {"rev last", instrrev__i__PZ6stringPZ6stringib(text, lower, 0, true), 7},
        {"rev caseless", instrrev__i__PZ6stringPZ6stringib(text, upper, 0, false), 7},
        {"rev at lowest", instrrev__i__PZ6stringPZ6stringib(text, upper, 4, true), 4},
        {"rev below lowest", instrrev__i__PZ6stringPZ6stringib(text, upper, 5, true), -1},
        {"rev missing", instrrev__i__PZ6stringPZ6stringib(text, make(u"zz"), 0, false), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    string_release(text);
    string_release(lower);
    string_release(upper);
}

TEST(StringSearch, Replace) {
    // Nine units, with matches for the pattern at 1, 4 and 7 when case is ignored and only at 4
    // when it counts.
    string* text = make(u"xAByabzAb");
    string* ab = make(u"ab");
    string* dash = make(u"-");
    // Text before the start is kept, not cut: from 2 the match at 1 stays and those at 4 and 7 are
    // replaced. The search resumes after each match in the source text, so "aaa" with "aa"
    // replaced by "b" gives "ba", and a replacement that contains the pattern is not expanded
    // again. A result with no units left is null.
    const TextCase cases[] = {
        {"three-argument form ignores case", replace__PZ6string__PZ6stringPZ6stringPZ6string(text, ab, dash), u"x-y-z-"},
        {"match case", replace__PZ6string__PZ6stringPZ6stringPZ6stringib(text, ab, dash, 0, true), u"xABy-zAb"},
        {"from a start", replace__PZ6string__PZ6stringPZ6stringPZ6stringib(text, ab, dash, 2, false), u"xABy-z-"},
        {"empty replacement", replace__PZ6string__PZ6stringPZ6stringPZ6stringib(text, ab, nullptr, 0, false), u"xyz"},
        {"empty pattern copies", replace__PZ6string__PZ6stringPZ6stringPZ6stringib(text, nullptr, dash, 0, false), u"xAByabzAb"},
        {"start outside copies", replace__PZ6string__PZ6stringPZ6stringPZ6stringib(text, ab, dash, 9, false), u"xAByabzAb"},
        {"negative start copies", replace__PZ6string__PZ6stringPZ6stringPZ6stringib(text, ab, dash, -1, false), u"xAByabzAb"},
        {"empty text", replace__PZ6string__PZ6stringPZ6stringPZ6string(nullptr, ab, dash), u"<null>"},
        {"nothing left", replace__PZ6string__PZ6stringPZ6stringPZ6string(make(u"abAB"), ab, nullptr), u"<null>"},
        {"no overlap", replace__PZ6string__PZ6stringPZ6stringPZ6string(make(u"aaa"), make(u"aa"), make(u"b")), u"ba"},
        {"replacement holds the pattern", replace__PZ6string__PZ6stringPZ6stringPZ6string(make(u"ab"), ab, make(u"abab")), u"abab"},
        {"caseless non-ASCII", replace__PZ6string__PZ6stringPZ6stringPZ6string(make(u"\u00C4\u00E4"), make(u"\u00E4"), dash), u"--"},
        {"caseless into ASCII", replace__PZ6string__PZ6stringPZ6stringPZ6string(make(u"a\u212Ab"), make(u"K"), dash), u"a-b"},
        {"caseless entity", replace__PZ6string__PZ6stringPZ6stringPZ6string(make(u"a&QUOT;b"), make(u"&quot;"), make(u"\"")), u"a\"b"},
        {"no occurrence copies", replace__PZ6string__PZ6stringPZ6stringPZ6string(make(u"plain"), make(u"&quot;"), dash), u"plain"},
    };
    // Rows that replace nothing must still return a separate object. The loop releases each
    // result, while the source string is shared by many rows and released once below.
    for (const TextCase& c : cases) EXPECT_EQ(take(c.result), c.expected) << c.what;
    string_release(text);
    string_release(ab);
    string_release(dash);
}

TEST(StringSearch, SplitKeepsEmptyPiecesAsObjects) {
    string* comma = make(u",");
    string* text = make(u"a,,b");
    MAP* pieces = split__PA_PZ6string__PZ6stringPZ6string(text, comma);
    EXPECT_EQ(elements(pieces), (std::vector<std::u16string>{u"a", u"", u"b"}));
    // The element is fetched directly to show that empty pieces differ from empty cuts, which are
    // null.
    auto* middle = *static_cast<string**>(i32_ix__Pv__PPZ3mapii(&pieces, TYPE_STRING, 1));
    ASSERT_NE(middle, nullptr);  // an empty piece is an object of length 0
    EXPECT_EQ(pieces->element_type, TYPE_STRING);

    // The separators become elements of their own, so three pieces and two commas make five.
    EXPECT_EQ(elements(dsplit__PA_PZ6string__PZ6stringPZ6string(text, comma)),
              (std::vector<std::u16string>{u"a", u",", u"", u",", u"b"}));
    // A separator at either end produces an empty piece there, so two commas always mean three
    // pieces.
    EXPECT_EQ(elements(split__PA_PZ6string__PZ6stringPZ6string(make(u",x,"), comma)),
              (std::vector<std::u16string>{u"", u"x", u""}));
    // The separator is matched as a whole, so the single colon stays inside the second piece.
    EXPECT_EQ(elements(split__PA_PZ6string__PZ6stringPZ6string(make(u"a::b:c"), make(u"::"))),
              (std::vector<std::u16string>{u"a", u"b:c"}));
    EXPECT_EQ(elements(split__PA_PZ6string__PZ6stringPZ6string(make(u"abc"), comma)),
              (std::vector<std::u16string>{u"abc"}));
    // Empty text gives a null array, not an array with one empty piece. A separator without units,
    // whether null or of length 0, gives null as well, since it marks no place to cut.
    EXPECT_EQ(split__PA_PZ6string__PZ6stringPZ6string(nullptr, comma), nullptr);
    EXPECT_EQ(split__PA_PZ6string__PZ6stringPZ6string(text, empty_object()), nullptr);
    EXPECT_EQ(dsplit__PA_PZ6string__PZ6stringPZ6string(text, nullptr), nullptr);
    string_release(comma);
    string_release(text);
}

TEST(StringSearch, QuoteUnquoteAndEregReplaceGiveTheEmptyString) {
    string* s = make(u"\"a\"");
    EXPECT_EQ(quote__PZ6string__PZ6string(s), nullptr);
    EXPECT_EQ(unquote__PZ6string__PZ6string(s), nullptr);
    EXPECT_EQ(ereg_replace__PZ6string__PZ6stringPZ6stringPZ6stringb(s, s, s, true), nullptr);
    string_release(s);
}

#include "support/values/string_utils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "support/core/counters.h"
#include "support/core/gc_containers.h"
#include "support/core/gc.h"
#include "support/core/runtime_switches.h"
#include "support/core/stat_counters.h"
#include "support/core/text_codecs.h"
#include "helpers/scanned_fixture.h"
#include "helpers/script_strings.h"

namespace {

// The text of a string for comparisons; null reads as the marker "<null>".
std::u16string text_of(const string* s) { return s ? std::u16string(s->data(), s->size()) : u"<null>"; }

string* make(const std::u16string& text) { return string_from_wstring(text); }

}  // namespace

TEST(StringConstructors, EmptyInputGivesNullAndAByteOrderMarkGivesAnEmptyObject) {
    EXPECT_EQ(to__PZ6string__PKc(nullptr), nullptr);
    EXPECT_EQ(to__PZ6string__PKc(""), nullptr);
    EXPECT_EQ(string_from_utf8(nullptr), nullptr);
    EXPECT_EQ(string_from_std_string(""), nullptr);
    EXPECT_EQ(string_from_wstring(u""), nullptr);
    EXPECT_EQ(string_copy(nullptr), nullptr);
    EXPECT_EQ(string_trim_copy(nullptr), nullptr);

    // A pooled object with old text must not show it through a constructor that yields no units.
    string_release(make(u"stale text from earlier"));
    string* bom = to__PZ6string__PKc("\xEF\xBB\xBF");
    ASSERT_NE(bom, nullptr);
    EXPECT_EQ(bom->size(), 0u);
    EXPECT_TRUE(string_is_empty(bom));
    EXPECT_EQ(string_length(bom), 0);
    EXPECT_TRUE(string_equals(bom, nullptr));
    EXPECT_TRUE(string_equals(nullptr, bom));
    EXPECT_EQ(string_to_utf8(bom), "");

    string* copy = string_copy(bom);  // an object of length 0 is copied as one
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bom);
    EXPECT_EQ(copy->size(), 0u);
    D1__v__PZ6string(copy);
    D1__v__PZ6string(bom);

    string* bom_std = string_from_std_string("\xEF\xBB\xBF");
    ASSERT_NE(bom_std, nullptr);
    EXPECT_EQ(bom_std->size(), 0u);
    string_release(bom_std);
}

TEST(StringConstructors, TextIsConvertedAndTerminated) {
    struct Case {
        string* made;
        std::u16string expected;
    } cases[] = {
        {to__PZ6string__PKc("h\xC3\xA9llo"), u"h\u00E9llo"},
        {string_from_utf8("\xEF\xBB\xBFx"), u"x"},
        {string_from_utf8("a\xFF" "b"), u"a\uFFFDb"},  // invalid UTF-8 becomes U+FFFD
        {string_from_std_string("\xF0\x9F\x8E\xB5 notes"), u"\U0001F3B5 notes"},
        {string_from_int(INT32_MIN), u"-2147483648"},
        {string_from_int(0), u"0"},
        {string_from_wstring(u"longer than the inline buffer"), u"longer than the inline buffer"},
    };
    for (auto& c : cases) {
        ASSERT_NE(c.made, nullptr);
        EXPECT_EQ(text_of(c.made), c.expected);
        EXPECT_EQ(c.made->c_str()[c.made->size()], u'\0');
        string_release(c.made);
    }
}

TEST(StringPool, LastReleasedIsFirstTakenAndCounted) {
    string* a = make(u"first");
    string* b = make(u"second");
    string_release(a);
    string_release(b);

    int32_t recycled = counters::NumRecycledStrings->cur;
    int32_t allocated = counters::NumAllocatedStrings->cur;
    EXPECT_EQ(string_alloc(), b);
    EXPECT_EQ(string_alloc(), a);
    EXPECT_EQ(counters::NumRecycledStrings->cur, recycled + 2);
    EXPECT_EQ(counters::NumAllocatedStrings->cur, allocated);
    // A recycled object keeps its text until a constructor overwrites it.
    EXPECT_EQ(text_of(a), u"first");
    string_release(a);
    string_release(b);
    string_release(nullptr);  // does nothing
}

TEST(StringPool, EmptyPoolAllocatesAFreshEmptyObject) {
    GcVector<string*> taken;  // the stack holds the vector, the collector sees the strings
    int32_t allocated = counters::NumAllocatedStrings->cur;
    int32_t recycled = counters::NumRecycledStrings->cur;
    string* s;
    do {
        s = string_alloc();
        taken.push_back(s);
    } while (counters::NumAllocatedStrings->cur == allocated);
    EXPECT_EQ(counters::NumAllocatedStrings->cur, allocated + 1);
    EXPECT_EQ(counters::NumRecycledStrings->cur, recycled + static_cast<int32_t>(taken.size()) - 1);
    EXPECT_TRUE(s->empty());
    EXPECT_EQ(s->capacity(), 7u);  // the inline buffer
    EXPECT_GE(gc_size(s), sizeof(string));
    for (string* t : taken) string_release(t);
}

TEST(StringPool, ReleaseWithoutPoolLeavesTheObjectToTheCollector) {
    string* kept = make(u"kept");
    string_pool_destroy();
    string_release(kept);                    // no pool: nothing happens
    string* fresh = string_alloc();           // still works, without the pool
    EXPECT_NE(fresh, kept);
    EXPECT_EQ(text_of(kept), u"kept");
    string_pool_build();
    string_release(fresh);
    EXPECT_EQ(string_alloc(), fresh);
    string_release(fresh);
}

TEST(StringAssignment, CopiesReleasesAndStoresNullForEmpty) {
    string* target = nullptr;
    string* source = make(u"value");

    aS__v__PPZ6stringPZ6string(&target, source);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, source);
    EXPECT_EQ(text_of(target), u"value");

    // An empty source stores null and gives the old object back to the pool.
    string* old = target;
    string* empty = to__PZ6string__PKc("\xEF\xBB\xBF");
    aS__v__PPZ6stringPZ6string(&target, empty);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(string_alloc(), old);
    string_release(old);

    // Assigning a variable to itself keeps its object and text.
    target = make(u"self");
    string* before = target;
    aS__v__PPZ6stringPZ6string(&target, target);
    EXPECT_EQ(target, before);
    EXPECT_EQ(text_of(target), u"self");

    aS__v__PPZ6stringPKc(&target, "from C");
    EXPECT_EQ(text_of(target), u"from C");
    aS__v__PPZ6stringPKc(&target, nullptr);
    EXPECT_EQ(target, nullptr);
    aS__v__PPZ6stringPZ6string(nullptr, source);  // a null target is refused

    string_release(empty);
    string_release(source);
}

TEST(StringQueries, TrimRemovesUnicodeWhiteSpace) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    } cases[] = {
        {u" a b ", u"a b"},
        {u" \t \t", u"<null>"},
        {u"\u3000\u00A0x\u2028\r\n", u"x"},
        {u"\u200Bx", u"\u200Bx"},  // a zero-width space is not white space
        {u"abc", u"abc"},
    };
    for (auto& c : cases) {
        string* in = make(c.input);
        string* out = string_trim_copy(in);
        EXPECT_EQ(text_of(out), c.expected) << text_of(in).size();
        string_release(out);
        string_release(in);
    }
}

TEST(StringQueries, EqualityTreatsNullAndEmptyAlike) {
    string* ab = make(u"ab");
    string* ab2 = make(u"ab");
    string* abc = make(u"abc");
    string* empty = string_alloc();
    empty->clear();
    EXPECT_TRUE(string_equals(ab, ab2));
    EXPECT_FALSE(string_equals(ab, abc));
    EXPECT_FALSE(string_equals(abc, ab));
    EXPECT_FALSE(string_equals(ab, nullptr));
    EXPECT_FALSE(string_equals(nullptr, ab));
    EXPECT_FALSE(string_equals(ab, empty));
    EXPECT_TRUE(string_equals(empty, nullptr));
    EXPECT_TRUE(string_equals(nullptr, nullptr));
    for (string* s : {ab, ab2, abc, empty}) string_release(s);
}

TEST(StringQueries, EscapedTextForms) {
    string* s = make(std::u16string(u"a\tb\nc\rd'e\\f") + u'\0' + u"\u00E9");
    EXPECT_EQ(string_c_escape_utf8(s), "a\\tb\\nc\\rd\\'e\\\\f\\0\xC3\xA9");
    EXPECT_EQ(string_c_escape_utf8(nullptr), "(null)");
    EXPECT_EQ(c_escape_text("x\ty'\\"), "x\\ty\\'\\\\");
    EXPECT_EQ(c_escape_text(nullptr), "");
    EXPECT_EQ(string_to_utf8(nullptr), "");
    EXPECT_EQ(string_to_wstring(nullptr), u"");
    string_release(s);

    std::string upper = "abc xyz \xC3\xA9 1";
    std_string_to_upper(upper);
    EXPECT_EQ(upper, "ABC XYZ \xC3\xA9 1");
}

TEST(StringCodecs, Utf16ByteOrderMarks) {
    auto units = [](std::initializer_list<unsigned char> bytes) {
        std::u16string out(bytes.size() / 2, u'\0');
        memcpy(out.data(), std::data(bytes), bytes.size());
        return out;
    };
    std::u16string little = units({0xFF, 0xFE, 0x41, 0x00});
    std::u16string big = units({0xFE, 0xFF, 0x00, 0x41});
    std::u16string plain = units({0x41, 0x00, 0x42, 0x00});
    EXPECT_EQ(utf16_with_bom_to_wide(little.data(), little.size()), u"A");
    EXPECT_EQ(utf16_with_bom_to_wide(big.data(), big.size()), u"A");
    EXPECT_EQ(utf16_with_bom_to_wide(plain.data(), plain.size()), u"AB");
    EXPECT_EQ(utf16_with_bom_to_wide(little.data(), 1), u"");
    EXPECT_EQ(utf16_with_bom_to_wide(nullptr, 3), u"");
    EXPECT_EQ(utf16_swapped_to_wide(u"\u4100\u00E9", 2), u"A\uE900");
}

TEST(StringCodecs, Windows1252ToUtf16) {
    const char bytes[] = "A\x80\x81\x8D\x92\x9F\xA0\xE9\xFF";
    EXPECT_EQ(ansi_to_wide(bytes, sizeof bytes - 1), u"A\u20AC\u0081\u008D\u2019\u0178\u00A0\u00E9\u00FF");
    EXPECT_EQ(ansi_to_wide(nullptr, 4), u"");
}

TEST(StringCodecs, UnitsToCodePageBuffers) {
    struct Case {
        const char16_t* text;
        uint32_t code_page;
        int32_t size;
        const char* expected;  // null: the conversion fails
        size_t expected_bytes;
    } cases[] = {
        {u"\u00E9\u20AC!", 1252, 8, "\xE9\x80!", 4},
        {u"\u00E9\u20AC!", 0, 4, "\xE9\x80!", 4},
        {u"\u0100\U0001F3B5x", 1252, 8, "??x", 4},  // not in the page; a surrogate pair is one '?'
        {u"\u00E9x", 20127, 8, "?x", 3},
        {u"\u00E9", 65001, 8, "\xC3\xA9", 3},
        {u"\u00E9", 65001, 2, nullptr, 0},  // too small for the terminator
        {u"abc", 1252, 3, nullptr, 0},
        {u"abc", 437, 8, nullptr, 0},  // a code page the runtime does not write
    };
    for (auto& c : cases) {
        char buffer[8];
        memset(buffer, 'Z', sizeof buffer);
        char* result = wide_to_code_page_buffer(buffer, c.text, c.size, c.code_page);
        if (!c.expected) {
            EXPECT_EQ(result, nullptr) << c.code_page;
            EXPECT_EQ(buffer[0], 0) << c.code_page;
        } else {
            ASSERT_EQ(result, buffer) << c.code_page;
            EXPECT_EQ(std::string(buffer, c.expected_bytes), std::string(c.expected, c.expected_bytes));
        }
    }
    char one = 'Z';
    EXPECT_EQ(wide_to_code_page_buffer(&one, u"x", 0, 1252), nullptr);
    EXPECT_EQ(one, 'Z');  // a zero-sized buffer is never written
    EXPECT_EQ(wide_to_code_page_buffer(nullptr, u"x", 4, 1252), nullptr);
    EXPECT_EQ(wide_to_code_page_buffer(&one, nullptr, 1, 1252), nullptr);
}

TEST(StringNumbers, Int64ReaderNarrowAndWide) {
    struct Case {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"42", 42},          {"-7.9", -7},        {"1.5e1", 15},   {"2e3", 2000},
        {"1e-1", 0},         {"12abc", 12},       {" 1", 0},       {"+1", 0},
        {"-", 0},            {"0.5", 0},          {"0.5e1", 5},    {"1e+3", 1},
        {"-0.25E2", -25},    {"2.e3", 2},         {"", 0},         {"0e99999999999", 0},
        {"1e30", INT64_MIN}, {"9223372036854775807", INT64_MAX},
        {"18446744073709551615", -1},  // the integer part wraps as an unsigned 64-bit value
        {"-9223372036854775808", INT64_MIN},
    };
    for (auto& c : cases) {
        EXPECT_EQ(parse_number_int64(c.text), c.expected) << c.text;
        std::u16string wide(c.text, c.text + strlen(c.text));
        EXPECT_EQ(parse_number_int64_wide(wide.c_str()), c.expected) << c.text;
        string* s = string_from_wstring(wide);
        EXPECT_EQ(string_to_int64(s), c.expected) << c.text;
        string_release(s);
    }
    EXPECT_EQ(parse_number_int64(nullptr), 0);
    EXPECT_EQ(parse_number_int64_wide(nullptr), 0);
}

TEST(StringNumbers, IntegerAndRealReaders) {
    struct IntCase {
        std::u16string text;
        int32_t expected;
    } ints[] = {
        {u" 42x", 42},          {u"+7", 7},           {u"-13", -13},   {u"\u3000\t5", 5},
        {u"abc", 0},            {u"2.9", 2},          {u"- 1", 0},
        {u"99999999999", INT32_MAX}, {u"-99999999999", INT32_MIN}, {u"-2147483648", INT32_MIN},
    };
    for (auto& c : ints) {
        string* s = make(c.text);
        EXPECT_EQ(string_to_int(s), c.expected) << std::string(c.text.begin(), c.text.end());
        string_release(s);
    }
    EXPECT_EQ(string_to_int(nullptr), 0);

    struct RealCase {
        std::u16string text;
        double expected;
    } reals[] = {
        {u" 1.5", 1.5},   {u"-2.5e3", -2500}, {u"+3", 3},     {u".5", 0.5},   {u"1e", 1},
        {u"1e+2x", 100},  {u"1e-2", 0.01},    {u".", 0},      {u"inf", 0},    {u"0x10", 0},
        {u"1e400", HUGE_VAL}, {u"\u00A0-0.1", -0.1}, {u"5,5", 5},
    };
    for (auto& c : reals) {
        string* s = make(c.text);
        EXPECT_EQ(string_to_real(s), c.expected) << std::string(c.text.begin(), c.text.end());
        string_release(s);
    }
    EXPECT_EQ(string_to_real(nullptr), 0);
    EXPECT_EQ(int_to_text(-5), "-5");
    EXPECT_EQ(int_to_wide_text(INT32_MAX), u"2147483647");
}

// ---- Collector torture ----

namespace {

constexpr int kKept = 2000;

// The text the i-th kept string holds: long enough to live in a collected buffer.
std::u16string kept_text(int i) { return u"kept string number " + int_to_wide_text(i) + u" with a collected buffer"; }

// Strings referenced only from collected memory: a block of pointers and a GcVector inside a block.
struct CollectedHolders {
    string** block;
    GcVector<string*>* vector;
};

__attribute__((noinline)) CollectedHolders fill_holders() {
    CollectedHolders h;
    h.block = static_cast<string**>(gc_alloc(sizeof(string*) * kKept, __FILE__, __LINE__));
    h.vector = new (gc_alloc(sizeof(GcVector<string*>), __FILE__, __LINE__)) GcVector<string*>();
    for (int i = 0; i < kKept; ++i) {
        h.block[i] = string_from_wstring(kept_text(i));
        h.vector->push_back(string_from_wstring(kept_text(kKept + i)));
    }
    return h;
}

// Makes strings that nobody gives back, in a frame of its own so no pointer stays on the caller's stack.
__attribute__((noinline)) void drop_strings(int count) {
    for (int i = 0; i < count; ++i) string_from_wstring(kept_text(i));
}

constexpr unsigned char kFill = 0x5A;

// Allocates and fills blocks of a string's size, so that an object the collections wrongly reclaimed
// is overwritten by the pattern.
__attribute__((noinline)) void reuse_reclaimed_memory() {
    for (int i = 0; i < 4000; ++i) memset(gc_alloc(sizeof(string), __FILE__, __LINE__), kFill, sizeof(string));
}

bool overwritten(const string* s) {
    unsigned char first[8];
    memcpy(first, s, sizeof first);
    for (unsigned char b : first)
        if (b != kFill) return false;
    return true;
}

__attribute__((noinline)) void clear_stack() {
    volatile char scratch[16384];
    memset(const_cast<char*>(scratch), 0, sizeof scratch);
}

// Fills a holder that lives on the plain heap, as a fixture's member does, and answers the strings'
// addresses in plain memory too, in a frame of its own so no pointer stays on the caller's stack.
__attribute__((noinline)) std::vector<string*> fill_plain_heap_holder(ScriptStrings* holder) {
    std::vector<string*> made;
    for (int i = 0; i < kKept; ++i) made.push_back((*holder)(wide_to_utf8_string(kept_text(i))));
    return made;
}

// A fixture as the test framework makes them (with new) whose only reference to its strings is a
// member.
class StringsInMembers : public ScannedFixture {
public:
    void TestBody() override {}
    string* held[kKept] = {};
};

__attribute__((noinline)) std::vector<string*> fill_members(StringsInMembers* fixture) {
    for (int i = 0; i < kKept; ++i) fixture->held[i] = string_from_wstring(kept_text(i));
    return std::vector<string*>(fixture->held, fixture->held + kKept);
}

}  // namespace

TEST(StringCollector, StringsHeldByCollectedMemorySurviveCollectionsWhileThreadsUseThePool) {
    CollectedHolders holders = fill_holders();

    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            GcThreadScope registered;
            std::u16string mine = u"worker " + int_to_wide_text(t) + u" text that needs a buffer";
            while (!stop.load()) {
                GcVector<string*> held;  // on this stack, storage scanned: keeps fresh objects alive
                for (int i = 0; i < 50; ++i) held.push_back(string_from_wstring(mine));
                for (string* s : held) {
                    if (text_of(s) != mine) ++bad;
                    string_release(s);
                }
            }
        });
    }
    for (int round = 0; round < 10; ++round) {
        clear_stack();
        gc_collect_full(__FILE__, __LINE__);
        gc_run_finalizers();
    }
    stop = true;
    for (auto& w : workers) w.join();

    EXPECT_EQ(bad.load(), 0);
    reuse_reclaimed_memory();
    for (int i = 0; i < kKept; ++i) {
        ASSERT_FALSE(overwritten(holders.block[i]) || overwritten((*holders.vector)[i])) << i;
        ASSERT_EQ(text_of(holders.block[i]), kept_text(i)) << i;
        ASSERT_EQ(text_of((*holders.vector)[i]), kept_text(kKept + i)) << i;
    }
}

TEST(StringCollector, PooledStringsKeepTheirBuffersAndGarbageIsFinalized) {
    // Garbage first: making it takes objects from the pool too. Fresh strings get their counting
    // finaliser only while the leak report is on.
    int32_t finalized = counters::NumFinalizedStrings->cur;
    runtime_switches().show_orphans = 1;
    drop_strings(1000);
    runtime_switches().show_orphans = 0;

    GcVector<string*> pooled;  // scanned while the strings are in use
    for (int i = 0; i < 100; ++i) pooled.push_back(string_from_wstring(kept_text(i)));
    for (string* s : pooled) string_release(s);
    // Only the pool references them now: the standard vector's storage is not scanned.
    std::vector<string*> addresses(pooled.begin(), pooled.end());
    pooled.clear();
    pooled.shrink_to_fit();

    clear_stack();
    for (int i = 0; i < 3; ++i) {
        gc_collect_full(__FILE__, __LINE__);
        gc_run_finalizers();
    }
    EXPECT_GT(counters::NumFinalizedStrings->cur, finalized);
    reuse_reclaimed_memory();

    // Last in, first out: they come back in reverse order with their old text intact.
    for (int i = 99; i >= 0; --i) {
        string* s = string_alloc();
        ASSERT_EQ(s, addresses[i]);
        ASSERT_FALSE(overwritten(s)) << i;
        ASSERT_EQ(text_of(s), kept_text(i));
        pooled.push_back(s);
    }
    for (string* s : pooled) string_release(s);
}

namespace {

// Collects three times, lets new strings take whatever memory was reclaimed, then checks that every
// string in made still holds its text.
void collect_and_expect_kept(const std::vector<string*>& made) {
    clear_stack();
    for (int i = 0; i < 3; ++i) gc_collect_full(__FILE__, __LINE__);
    reuse_reclaimed_memory();
    for (int i = 0; i < kKept; ++i) {
        ASSERT_FALSE(overwritten(made[i])) << i;
        ASSERT_EQ(text_of(made[i]), kept_text(i)) << i;
    }
}

}  // namespace

TEST(StringCollector, AHolderOnThePlainHeapKeepsItsStringsThroughCollections) {
    auto holder = std::make_unique<ScriptStrings>();
    std::vector<string*> made = fill_plain_heap_holder(holder.get());
    collect_and_expect_kept(made);
}

TEST(StringCollector, AScannedFixtureKeepsTheStringsOfItsMembersThroughCollections) {
    std::unique_ptr<StringsInMembers> fixture(new StringsInMembers);
    std::vector<string*> made = fill_members(fixture.get());
    collect_and_expect_kept(made);
    for (string* s : made) string_release(s);
}

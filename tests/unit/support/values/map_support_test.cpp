// Maps and arrays: creating and plain access, value-element maps, length, clear, keys, values, the
// string key order, and collected values that only maps and variants reference.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/values/map_support.h"
#include "host/startup/runtime_wiring.h"
#include "support/core/object.h"
#include "support/core/gc.h"
#include "support/core/type_queries.h"
#include "support/values/var_utils.h"
#include "helpers/scanned_fixture.h"

namespace {

constexpr int32_t kBlockArrayPointer = 7001;  // pointer to a fixed-size array, per the fake registry
constexpr int32_t kBlockSize = 48;

bool fake_value_element_size(Layer*, int32_t type_id, int32_t* size) {
    if (type_id != kBlockArrayPointer) return false;
    *size = kBlockSize;
    return true;
}

class MapTest : public ScannedFixture {
protected:
    void SetUp() override { set_type_queries({nullptr, fake_value_element_size, nullptr}); }
    void TearDown() override { wire_runtime(); }  // back to the wired registry answers
};

int64_t* int_slot(MAP** m, int32_t key, bool create, int32_t type = TYPE_INT32) {
    return static_cast<int64_t*>(create ? i32_ix_create__Pv__PPZ3mapii(m, type, key) : i32_ix__Pv__PPZ3mapii(m, type, key));
}

int64_t* str_slot(MAP** m, const char* key, bool create, int32_t type = TYPE_INT32) {
    string* k = string_from_utf8(key);
    void* slot = create ? str_ix_create__Pv__PPZ3mapiPZ6string(m, type, k) : str_ix__Pv__PPZ3mapiPZ6string(m, type, k);
    string_release(k);  // the map keeps its own copy
    return static_cast<int64_t*>(slot);
}

// The texts of a string array in index order ("<null>" for a null entry).
std::vector<std::string> array_texts(MAP* array) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < length__i__PZ3map(array); ++i) {
        auto* s = reinterpret_cast<string*>(*int_slot(&array, i, false, TYPE_STRING));
        texts.push_back(s ? string_to_utf8(s) : "<null>");
    }
    return texts;
}

using Texts = std::vector<std::string>;

TEST_F(MapTest, PlainReadOfANullArrayCreatesNothing) {
    MAP* array = nullptr;
    int64_t* slot = int_slot(&array, 5, false);
    EXPECT_EQ(slot, map_scratch_slot());
    EXPECT_EQ(*slot, 0);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(length__i__PZ3map(array), 0);
    *slot = 99;  // a store through the scratch slot
    EXPECT_EQ(*str_slot(&array, "k", false), 0);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(keys__PZ3map__PZ3map(array), nullptr);
    EXPECT_EQ(values__PZ3map__PZ3map(array), nullptr);
    clear__v__PZ3map(array);
}

TEST_F(MapTest, CreatingAccessMakesTheEntryAndPlainAccessFindsIt) {
    MAP* m = nullptr;
    int64_t* slot = int_slot(&m, 7, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->element_type, TYPE_INT32);
    EXPECT_EQ(*slot, 0);
    *slot = 123;
    EXPECT_EQ(int_slot(&m, 7, true), slot);
    EXPECT_EQ(int_slot(&m, 7, false), slot);

    int64_t* missing = int_slot(&m, 8, false);  // a missing key of an existing map
    EXPECT_EQ(*missing, 0);
    *missing = 5;
    EXPECT_EQ(length__i__PZ3map(m), 1);
    EXPECT_EQ(*int_slot(&m, 8, false), 0);

    int64_t* named = str_slot(&m, "seven", true);
    *named = 77;
    EXPECT_EQ(str_slot(&m, "seven", false), named);
    EXPECT_EQ(*int_slot(&m, 7, false), 123);  // integer and string keys are kept apart
    EXPECT_EQ(length__i__PZ3map(m), 2);
}

TEST_F(MapTest, NullAndEmptyStringKeysNameOneEntry) {
    MAP* m = nullptr;
    void* by_null = str_ix_create__Pv__PPZ3mapiPZ6string(&m, TYPE_INT32, nullptr);
    string* empty = string_alloc();
    empty->clear();
    EXPECT_EQ(str_ix_create__Pv__PPZ3mapiPZ6string(&m, TYPE_INT32, empty), by_null);
    EXPECT_EQ(str_ix__Pv__PPZ3mapiPZ6string(&m, TYPE_INT32, empty), by_null);
    EXPECT_EQ(length__i__PZ3map(m), 1);
    string_release(empty);
}

TEST_F(MapTest, KeysListIntegersAscendingThenStringsInOrder) {
    MAP* m = nullptr;
    int_slot(&m, 10, true);
    int_slot(&m, -3, true);
    str_slot(&m, "b", true);
    str_slot(&m, "a", true);
    EXPECT_EQ(length__i__PZ3map(m), 4);
    MAP* keys = keys__PZ3map__PZ3map(m);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->element_type, TYPE_STRING);
    EXPECT_EQ(array_texts(keys), (Texts{"-3", "10", "a", "b"}));
}

TEST_F(MapTest, ClearEmptiesButKeepsTheRecord) {
    MAP* m = nullptr;
    int_slot(&m, 1, true);
    str_slot(&m, "x", true);
    MAP* record = m;
    clear__v__PZ3map(m);
    EXPECT_EQ(length__i__PZ3map(m), 0);
    EXPECT_EQ(keys__PZ3map__PZ3map(m), nullptr);
    EXPECT_EQ(*int_slot(&m, 1, false), 0);
    int_slot(&m, 2, true);
    EXPECT_EQ(m, record);
    EXPECT_EQ(length__i__PZ3map(m), 1);
}

// Entries made and read in the orders scripts walk arrays (on from the last entry reached, back,
// leaps, keys between and beyond the entries): each read finds its own entry, a missing key none.
TEST_F(MapTest, EveryOrderOfAccessFindsTheEntryOfItsKey) {
    struct Case {
        const char* order;
        std::vector<int32_t> made, read;
    };
    const Case cases[] = {
        {"ascending", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, -1}},
        {"descending", {5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0, -1, 0, 1, 2}},
        {"every other, then between", {0, 2, 4, 6, 1, 3, 5}, {1, 0, 2, 3, 6, 5, 4, 7, -5}},
        {"leaps", {100, -100, 0, 50, -50}, {-100, 100, 49, 50, 51, -51, -50, 0, 1, -1}},
        {"negative neighbours", {-3, -2, -1}, {-1, -2, -3, -4, 0}},
    };
    for (const Case& c : cases) {
        MAP* m = nullptr;
        for (int32_t key : c.made) *int_slot(&m, key, true) = key * 10 + 1;
        std::set<int32_t> made(c.made.begin(), c.made.end());
        for (int32_t key : c.read) {
            int64_t* slot = int_slot(&m, key, false);
            if (made.count(key))
                EXPECT_EQ(*slot, key * 10 + 1) << c.order << ", key " << key;
            else
                EXPECT_EQ(slot, map_scratch_slot()) << c.order << ", key " << key;
        }
        EXPECT_EQ(length__i__PZ3map(m), static_cast<int32_t>(made.size())) << c.order;
        clear__v__PZ3map(m);  // entries gone: none is reached again
        EXPECT_EQ(int_slot(&m, c.read.back(), false), map_scratch_slot()) << c.order;
        *int_slot(&m, 7, true) = 3;
        EXPECT_EQ(*int_slot(&m, 7, false), 3) << c.order;
        EXPECT_EQ(length__i__PZ3map(m), 1) << c.order;
    }
}

// Null for null; otherwise an object with the text (u"" gives an object of length 0).
string* key_string(const char16_t* text) {
    if (!text) return nullptr;
    string* s = string_alloc();
    s->assign(text);
    return s;
}

TEST_F(MapTest, StringKeysInOrdinalOrder) {
    struct Case {
        const char16_t* a;  // null: the null string
        const char16_t* b;
        bool a_before_b;
        bool b_before_a;
    };
    const Case cases[] = {
        {nullptr, u"", false, false},  // all empty keys are equal
        {u"", u"a", true, false},
        {nullptr, u"a", true, false},
        {u"a", u"b", true, false},
        {u"ab", u"abc", true, false},  // a proper prefix first
        {u"B", u"a", true, false},     // no case folding
        {u"\xD800", u"\xFFFF", true, false},  // units compare unsigned
        {u"same", u"same", false, false},
    };
    KSTR_LT less;
    for (const auto& c : cases) {
        string* a = key_string(c.a);
        string* b = key_string(c.b);
        EXPECT_EQ(less(a, b), c.a_before_b);
        EXPECT_EQ(less(b, a), c.b_before_a);
        string_release(a);
        string_release(b);
    }
    EXPECT_TRUE(I64_LT()(-3, 10));
    EXPECT_FALSE(I64_LT()(10, 10));
}

TEST_F(MapTest, ValuesGiveTheTextOfEachElement) {
    struct Case {
        const char* what;
        int32_t type;
        uint64_t slot;  // the element as compiled code leaves it in the slot
        Texts texts;    // empty: no array
    };
    float tenth = 0.1f;
    double tenth64 = 0.1;
    uint64_t tenth_bits = 0, tenth64_bits = 0;
    std::memcpy(&tenth_bits, &tenth, sizeof tenth);
    std::memcpy(&tenth64_bits, &tenth64, sizeof tenth64);
    const Case cases[] = {
        {"int32", TYPE_INT32, 0xFFFFFFFBu, {"-5"}},
        {"bool", TYPE_BOOL, 1, {"1"}},
        {"uint16", TYPE_UINT16, 65535, {"65535"}},
        {"int8 stored at its width", TYPE_INT8, 0xFF, {"-1"}},
        {"int16 stored at its width", TYPE_INT16, 0xFFFE, {"-2"}},
        {"uint32", TYPE_UINT32, 4000000000u, {"4000000000"}},
        {"int64", TYPE_INT64, static_cast<uint64_t>(-5000000000), {"-5000000000"}},
        {"uint64", TYPE_UINT64, ~0ull, {"18446744073709551615"}},
        {"datetime", TYPE_DATETIME, 1234, {"1234"}},
        {"real32", TYPE_REAL32, tenth_bits, {"0.1"}},
        {"real64 shown as real32", TYPE_REAL64, tenth64_bits, {"0.1"}},
        {"color", TYPE_COLOR, 0xFF, {}},
        {"time_unix", TYPE_TIME_UNIX, 1, {}},
        {"var", TYPE_VAR, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MAP* m = nullptr;
        *int_slot(&m, 0, true, c.type) = static_cast<int64_t>(c.slot);
        MAP* values = values__PZ3map__PZ3map(m);
        if (c.texts.empty()) {
            EXPECT_EQ(values, nullptr);
        } else {
            EXPECT_EQ(array_texts(values), c.texts);
        }
    }
}

TEST_F(MapTest, StringValuesAreCopiesAndEmptyOnesNull) {
    MAP* m = nullptr;
    string* text = string_from_utf8("text");
    *int_slot(&m, 2, true, TYPE_STRING) = reinterpret_cast<intptr_t>(text);
    int_slot(&m, 1, true, TYPE_STRING);  // left empty
    *str_slot(&m, "k", true, TYPE_STRING) = reinterpret_cast<intptr_t>(string_from_utf8("by name"));
    MAP* values = values__PZ3map__PZ3map(m);
    EXPECT_EQ(array_texts(values), (Texts{"<null>", "text", "by name"}));
    EXPECT_NE(reinterpret_cast<string*>(*int_slot(&values, 1, false, TYPE_STRING)), text);
}

TEST_F(MapTest, ValueElementMapsGiveEachEntryItsOwnBlock) {
    MAP* m = nullptr;
    auto* first = reinterpret_cast<uint8_t*>(*int_slot(&m, 1, false, kBlockArrayPointer));  // a read creates
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value_elements, 1);
    EXPECT_EQ(m->element_size, kBlockSize);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(gc_size(first), static_cast<size_t>(kBlockSize));
    std::memset(first, 0xAB, kBlockSize);

    auto* second = reinterpret_cast<uint8_t*>(*int_slot(&m, 2, true, kBlockArrayPointer));
    auto* named = reinterpret_cast<uint8_t*>(*str_slot(&m, "n", false, kBlockArrayPointer));
    EXPECT_NE(second, first);
    EXPECT_NE(named, nullptr);
    EXPECT_NE(named, second);
    EXPECT_EQ(length__i__PZ3map(m), 3);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(*int_slot(&m, 1, false, kBlockArrayPointer)), first);
    EXPECT_EQ(first[kBlockSize - 1], 0xAB);

    *int_slot(&m, 2, false, kBlockArrayPointer) = 0;  // a slot without a block gets one on reading
    EXPECT_NE(*int_slot(&m, 2, false, kBlockArrayPointer), 0);
}

TEST_F(MapTest, WithoutARegistryNoMapHasValueElements) {
    set_type_queries({});
    MAP* m = nullptr;
    EXPECT_EQ(*int_slot(&m, 1, false, kBlockArrayPointer), 0);
    EXPECT_EQ(m, nullptr);
    int_slot(&m, 1, true, kBlockArrayPointer);
    EXPECT_EQ(m->value_elements, 0);
    EXPECT_EQ(m->element_size, 0);
}

// ---- Collected values referenced only from variants and map slots ----

constexpr int32_t kObjectClass = 5000;
constexpr int32_t kObjectSize = 64;

std::string text_of(int i) { return "collected text number " + std::to_string(i) + " beyond the inline buffer"; }

// The object's body after its header holds i, so a reused block shows.
object* marked_object(int i) {
    auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(kObjectSize));
    obj->NAMEREF = -1;
    obj->type = kObjectClass;
    reinterpret_cast<int64_t*>(obj + 1)[0] = i;
    return obj;
}

bool holds_object(const VAR* v, int i) {
    return v && v->type == kObjectClass && v->payload.obj && v->payload.obj->type == kObjectClass &&
           reinterpret_cast<const int64_t*>(v->payload.obj + 1)[0] == i;
}

bool holds_text(const VAR* v, int i) { return v && v->type == TYPE_STRING && string_to_utf8(v->payload.str) == text_of(i); }

// Values that only maps reach: an array of variants (strings and objects in turn), a string-keyed
// map of strings and an integer-keyed map of objects. The map variables live in static data.
struct Holders {
    MAP* variants = nullptr;
    MAP* strings = nullptr;
    MAP* objects = nullptr;
};
Holders g_holders;

// Built in its own frame so that no pointer to a value stays in the test's frame.
__attribute__((noinline)) void fill_holders(int count) {
    for (int i = 0; i < count; ++i) {
        VAR* v = i % 2 ? to__PZ3var__PZ6object(marked_object(i)) : to__PZ3var__PKc(text_of(i).c_str());
        *int_slot(&g_holders.variants, i, true, TYPE_VAR) = reinterpret_cast<intptr_t>(v);
        *str_slot(&g_holders.strings, std::to_string(i).c_str(), true, TYPE_STRING) =
            reinterpret_cast<intptr_t>(string_from_std_string(text_of(i)));
        *int_slot(&g_holders.objects, i, true, kObjectClass) = reinterpret_cast<intptr_t>(marked_object(i));
    }
}

// Garbage of the same sizes with other contents, to fill any block the collector wrongly freed.
__attribute__((noinline)) void churn(int count) {
    for (int i = 0; i < count; ++i) {
        VAR* v = to__PZ3var__PKc("garbage text of the same sort of length as the kept texts");
        (void)v;
        marked_object(-1);
    }
}

// The number of held values that are no longer what was stored.
__attribute__((noinline)) int damaged_holders(int count) {
    int damaged = 0;
    for (int i = 0; i < count; ++i) {
        auto* v = reinterpret_cast<VAR*>(*int_slot(&g_holders.variants, i, false, TYPE_VAR));
        if (!(i % 2 ? holds_object(v, i) : holds_text(v, i))) ++damaged;
        auto* s = reinterpret_cast<string*>(*str_slot(&g_holders.strings, std::to_string(i).c_str(), false, TYPE_STRING));
        if (!s || string_to_utf8(s) != text_of(i)) ++damaged;
        VAR probe{};
        probe.type = kObjectClass;
        probe.payload.i64 = *int_slot(&g_holders.objects, i, false, kObjectClass);
        if (!holds_object(&probe, i)) ++damaged;
    }
    return damaged;
}

void collect() {
    gc_collect_full(__FILE__, __LINE__);
    gc_run_finalizers();
}

// A worker: takes variants from the pool, keeps a few on its (scanned) stack while the main thread
// collects, checks them, and gives them back. Returns through *damaged the values found changed.
void variant_worker(int id, const std::atomic<bool>* stop, std::atomic<int>* damaged) {
    GcThreadScope registered;
    int round = 0;
    while (!stop->load()) {
        VAR* kept[16];
        for (int k = 0; k < 16; ++k) {
            int tag = id * 1000000 + round * 16 + k;
            kept[k] = k % 2 ? to__PZ3var__PZ6object(marked_object(tag)) : to__PZ3var__PKc(text_of(tag).c_str());
        }
        std::this_thread::yield();
        for (int k = 0; k < 16; ++k) {
            int tag = id * 1000000 + round * 16 + k;
            if (!(k % 2 ? holds_object(kept[k], tag) : holds_text(kept[k], tag))) damaged->fetch_add(1);
            D1__v__PZ3var(kept[k]);
        }
        ++round;
    }
}

TEST(MapCollectorTest, ValuesOnlyMapsAndVariantsReachSurviveCollections) {
    constexpr int kCount = 3000;
    g_holders = Holders{};
    fill_holders(kCount);
    for (int round = 0; round < 4; ++round) {
        collect();
        churn(kCount);
        collect();
        ASSERT_EQ(damaged_holders(kCount), 0) << "round " << round;
    }
    g_holders = Holders{};
}

TEST(MapCollectorTest, VariantsSurviveCollectionsWhileWorkersUseThePool) {
    constexpr int kCount = 1000;
    g_holders = Holders{};
    fill_holders(kCount);
    std::atomic<bool> stop{false};
    std::atomic<int> damaged{0};
    std::vector<std::thread> workers;
    for (int id = 1; id <= 3; ++id) workers.emplace_back(variant_worker, id, &stop, &damaged);
    for (int round = 0; round < 20; ++round) {
        collect();
        churn(200);
        EXPECT_EQ(damaged_holders(kCount), 0) << "round " << round;
    }
    stop = true;
    for (auto& w : workers) w.join();
    EXPECT_EQ(damaged.load(), 0);
    g_holders = Holders{};
}

}  // namespace

// The system natives: output lines, the registry natives over the store, clipboard and message box
// without a display, the profiler, the scratch buffer and raise.
#include <gc/gc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/registry/types.h"
#include "support/values/map_support.h"
#include "support/core/object.h"
#include "platform/system/registry_store.h"
#include "support/core/library_globals.h"
#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/resident_memory.h"
#include "helpers/scoped_environment.h"
#include "objects/natives/system_natives.h"
#include "objects/natives/system_natives_raise.h"
#include "objects/natives/system_natives_registry.h"
#include "support/values/var_utils.h"
#include "helpers/temp_config_home.h"

namespace {

// Calls the script-facing natives directly and checks their results, their log lines and, for
// raise, what reached the handler. Strings go in through s; text_of turns a returned string into
// text and gives it back, and array_texts does the reading for arrays. The registry tests each set
// up a TempConfigHome before touching the store. The raise tests use a fixture that declares a
// class with native handlers, and these record their arguments in globals. Those globals outlive a
// raise, so a test that expects a handler not to run resets its global first.
string* s(const char* text) { return string_from_utf8(text); }

// Releases its argument, so it is only for strings the caller owns, such as a native's result. A
// null becomes "<null>", which lets a missing result show up as an ordinary text mismatch.
std::string text_of(string* value) {
    std::string text = value ? string_to_utf8(value) : "<null>";
    string_release(value);
    return text;
}

// The message part of every captured line (after the level's and clock's fields).
bool logged_exactly(const LogCapture& log, const std::string& message) {
    // Compares only the end of each line, and the size test comes first because the unsigned
    // subtraction would wrap for a line shorter than the message.
    for (const std::string& line : log.lines())
        if (line.size() >= message.size() && line.compare(line.size() - message.size(), message.size(), message) == 0)
            return true;
    return false;
}

// The accessor takes the address of the array variable, here the local parameter. An absent slot
// and a null string both read as an empty text.
std::vector<std::string> array_texts(MAP* array) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < length__i__PZ3map(array); ++i) {
        auto* slot = static_cast<string**>(i32_ix__Pv__PPZ3mapii(&array, TYPE_STRING, i));
        texts.push_back(slot && *slot ? string_to_utf8(*slot) : "");
    }
    return texts;
}

TEST(SystemNatives, PrintWritesNullAsTextAndJoinsVariadicStrings) {
    LogCapture log;
    string* hello = s("hello ");
    string* world = s("world");
    print__v__PZ6string(nullptr);
    // The leading number counts the strings that follow, and a null among them still counts: three
    // arguments give "hello ", "(null)" and "world" joined without separators.
    print__v__PZ6stringz(3, hello, nullptr, world);
    println__v__PZ6stringz(2, world, hello);
    debug__v__PZ6string(world);
    source__v__PKci("main.u", 42);
    EXPECT_TRUE(logged_exactly(log, "(null)"));
    EXPECT_TRUE(logged_exactly(log, "hello (null)world"));
    EXPECT_TRUE(logged_exactly(log, "worldhello \n"));
    EXPECT_TRUE(logged_exactly(log, "main.u:42"));
    EXPECT_TRUE(log.contains("DEBUG1")) << "debug and source log at the lowest level";
    string_release(hello);
    string_release(world);
}

TEST(SystemNatives, RegistryPathsAreCheckedBeforeTheStore) {
    TempConfigHome home;
    LogCapture log;
    struct Case {
        const char* path;
        const char* warning;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Volume", "Invalid registry key 'HKEY_CURRENT_USER\\Volume'."},
        {"NoBackslash", "Invalid registry key 'NoBackslash'."},
        {"HKEY_Current_User\\Software\\Volume", "Invalid registry key 'HKEY_Current_User\\Software\\Volume'"},
    };
    // Read and write must both refuse each path: a value directly under the root, a name without
    // any backslash, and a root spelled in another letter case. The third warning has no full
    // stop, and since logged_exactly compares line ends, the table has to keep that difference.
    for (const Case& c : cases) {
        string* path = s(c.path);
        EXPECT_EQ(registry_read__PZ6string__PZ6string(path), nullptr) << c.path;
        EXPECT_FALSE(registry_write__b__PZ6stringi(path, 1)) << c.path;
        EXPECT_TRUE(logged_exactly(log, c.warning)) << c.warning;
        string_release(path);
    }
}

TEST(SystemNatives, RegistryValuesReadAsText) {
    TempConfigHome home;
    string* volume = s("HKEY_CURRENT_USER\\Software\\Example\\Volume");
    string* name = s("HKEY_CURRENT_USER\\Software\\Example\\Name");
    string* text = s("Night \u00e9dition");
    ASSERT_TRUE(registry_write__b__PZ6stringi(volume, -12));
    ASSERT_TRUE(registry_write__b__PZ6stringPZ6string(name, text));
    EXPECT_EQ(text_of(registry_read__PZ6string__PZ6string(volume)), "-12");
    EXPECT_EQ(text_of(registry_read__PZ6string__PZ6string(name)), "Night \u00e9dition");

    // The two write natives used above take an int32 or a string, so the other kinds of value are
    // put into the store directly and only read through the native.
    RegistryValue multi;
    multi.type = REGISTRY_MULTI_STRING;
    multi.texts = {u"a", u"b", u"c"};
    RegistryValue wide;
    wide.type = REGISTRY_NUMBER64;
    // The store's number is unsigned, so the negative value is kept modulo 2^64. Reading has to
    // take it as signed 64-bit again to give "-5000000000", which would not fit in 32 bits.
    wide.number = static_cast<uint64_t>(-5000000000LL);
    RegistryValue blob;
    blob.type = REGISTRY_BINARY;
    blob.bytes = "xyz";
    const std::u16string key = u"HKEY_CURRENT_USER\\Software\\Example";
    ASSERT_TRUE(registry_store_write(key, u"List", multi));
    ASSERT_TRUE(registry_store_write(key, u"Big", wide));
    ASSERT_TRUE(registry_store_write(key, u"Blob", blob));
    string* list = s("HKEY_CURRENT_USER\\Software\\Example\\List");
    string* big = s("HKEY_CURRENT_USER\\Software\\Example\\Big");
    string* blob_path = s("HKEY_CURRENT_USER\\Software\\Example\\Blob");
    // Nothing in this test writes this value, so the store has to supply it by itself.
    string* seeded = s("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup\\State\\ImageState");
    EXPECT_EQ(text_of(registry_read__PZ6string__PZ6string(list)), "a\nb\nc");
    EXPECT_EQ(text_of(registry_read__PZ6string__PZ6string(big)), "-5000000000");
    EXPECT_EQ(text_of(registry_read__PZ6string__PZ6string(seeded)), "IMAGE_STATE_COMPLETE");
    {
        LogCapture log;
        EXPECT_EQ(registry_read__PZ6string__PZ6string(blob_path), nullptr);
        EXPECT_TRUE(logged_exactly(log, "Unsupported type for registry key 'HKEY_CURRENT_USER\\Software\\Example\\Blob'"));
    }
    for (string* p : {volume, name, text, list, big, blob_path, seeded}) string_release(p);
}

TEST(SystemNatives, RegistryEnumListsSubKeysWithBackslashThenValues) {
    TempConfigHome home;
    // The last part of each path names a value, so "First\x" creates the sub-key First holding x.
    // Five writes therefore leave two sub-keys and three values directly under Example.
    for (const char* path : {"HKEY_CURRENT_USER\\Software\\Example\\First\\x", "HKEY_CURRENT_USER\\Software\\Example\\Second\\x",
                             "HKEY_CURRENT_USER\\Software\\Example\\a", "HKEY_CURRENT_USER\\Software\\Example\\b",
                             "HKEY_CURRENT_USER\\Software\\Example\\c"}) {
        string* p = s(path);
        ASSERT_TRUE(registry_write__b__PZ6stringi(p, 1));
        string_release(p);
    }
    string* key = s("HKEY_CURRENT_USER\\Software\\Example\\");
    string* missing = s("HKEY_CURRENT_USER\\Software\\Nothing\\");
    EXPECT_EQ(array_texts(registry_enum__PA_PZ6string__PZ6string(key)),
              (std::vector<std::string>{"First\\", "Second\\", "a", "b", "c"}));
    // A key that does not exist gives null rather than an empty array.
    EXPECT_EQ(registry_enum__PA_PZ6string__PZ6string(missing), nullptr);
    string_release(key);
    string_release(missing);
}

TEST(SystemNatives, ClipboardAndMessageBoxFailWithoutADisplay) {
    LogCapture log;
    string* text = s("copied");
    // This call returns nothing, so the log line checked below is the only sign that it failed.
    to_clipboard__v__PZ6string(text);
    EXPECT_EQ(from_clipboard__PZ6string__v(), nullptr);
    EXPECT_EQ(message_box__i__PZ6stringPZ6stringi(text, text, 0x24), 0);
    EXPECT_TRUE(log.contains("Clipboard unavailable"));
    EXPECT_TRUE(log.contains("Message box unavailable"));
    string_release(text);
}

// QUOREL_ONLINE decides is_online whatever the machine's network, so that no test depends on it;
// another value leaves the answer to the machine.
TEST(SystemNatives, TheOnlineSwitchForcesIsOnline) {
    ScopedEnvironment env;
    env.set("QUOREL_ONLINE", nullptr);
    // The machine's own answer, taken while the switch is not in force, is the expected result for
    // values other than "1" and "0". The test thus holds with or without a network.
    const bool machine = is_online__b__v();
    struct Case {
        const char* value;
        bool online;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"yes", machine}, Case{"", machine}}) {
        env.set("QUOREL_ONLINE", c.value);
        EXPECT_EQ(is_online__b__v(), c.online) << "QUOREL_ONLINE=" << c.value;
    }
}

TEST(SystemNatives, CopyrightInfoWritesTheSign) {
    std::string text = text_of(copyright_info__PZ6string__v());
    EXPECT_NE(text.find("\u00a9"), std::string::npos) << text;
    EXPECT_EQ(text.find("(c)"), std::string::npos) << text;
}

TEST(SystemNatives, ProfilerAddsSectionsToTheirNamesAndIgnoresAnUnmatchedLeave) {
    LogCapture log;
    // Sections nest, and the name that counts is the one given on leaving: entries are looked up
    // under the leave names, not under "outer" and "inner". The first leave closes the innermost
    // section.
    profile_enter__v__PKc("outer");
    profile_enter__v__PKc("inner");
    profile_leave__v__PKc("profiler_test_inner");
    profile_leave__v__PKc("profiler_test_outer");
    // A null name still opens a section, and leaving it under the inner name brings that entry's
    // count to 2.
    profile_enter__v__PKc(nullptr);
    profile_leave__v__PKc("profiler_test_inner");
    ProfileEntry inner, outer;
    ASSERT_TRUE(profile_entry("profiler_test_inner", &inner));
    ASSERT_TRUE(profile_entry("profiler_test_outer", &outer));
    EXPECT_EQ(inner.count, 2);
    EXPECT_EQ(outer.count, 1);
    EXPECT_GE(inner.seconds, 0.0f);

    profile_leave__v__PKc("profiler_test_unmatched");
    // The unmatched leave is logged and must not create an entry under its name.
    EXPECT_FALSE(profile_entry("profiler_test_unmatched", &outer));
    EXPECT_TRUE(log.contains("without a matching profile_enter"));
}

TEST(SystemNatives, ScratchBufferGrowsToLargerRequestsKeepingItsBytes) {
    auto* first = static_cast<unsigned char*>(scratch_buffer(100));
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 100; ++i) first[i] = static_cast<unsigned char>(i);
    // A request that fits the current buffer returns the same pointer.
    EXPECT_EQ(scratch_buffer(50), first);
    // Growing may move the buffer, so first is not used after this call; the 100 bytes written
    // through it are checked in the new one.
    auto* grown = static_cast<unsigned char*>(scratch_buffer(200000));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(grown[i], i);
    // Asking for less again does not shrink or replace the grown buffer.
    EXPECT_EQ(scratch_buffer(100), grown);
}

// A class with a native method "poke" (object, int32, string as cstr) that raise can reach.
int32_t g_poked_value = 0;
std::string g_poked_text;
object* g_poked_self = nullptr;
// Keeps the pointer exactly as the handler received it, for comparing identity; the characters are
// copied to g_poked_text, which stays valid after the raise.
const string* g_poked_string = nullptr;
extern "C" void raise_test_poke(object* self, int32_t value, const string* text) {
    g_poked_self = self;
    g_poked_string = text;
    g_poked_value = value;
    g_poked_text = string_to_utf8(text);
}

class SystemNativesRaise : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();  // the current layer, whose registry raise asks
        klass = make_class("raise_target");
        // The handler's first parameter is a pointer to the class, so its type is derived from the
        // record. The parameter list handed over below ends with a 0 after the last type.
        int32_t self = layer->pointer_type_of_record(klass);
        layer->declare_class_native(klass, reinterpret_cast<void*>(raise_test_poke), "poke", TYPE_VOID,
                                    {self, TYPE_INT32, TYPE_STRING, 0});
        // The target is a bare object carrying the class's id. That is enough here, because the
        // handlers only note its address or ignore it.
        target.type = klass->id;
        target.LAYER = nullptr;
    }

    TypeRecord* klass = nullptr;
    object target{};
};

TEST_F(SystemNativesRaise, CallsTheNamedMethodOfTheTargetsClass) {
    VAR* who = var_alloc(klass->id);
    who->payload.obj = &target;
    VAR* number = var_alloc(TYPE_UINT8);
    // 200 lies above 127, so widening the byte with its sign would deliver -56 instead.
    number->payload.u8 = 200;
    VAR* text = var_alloc(TYPE_STRING);
    text->payload.str = s("ping");
    g_poked_self = nullptr;
    // The count covers all variadic arguments including the method name: "poke", the target and
    // two values make 4.
    EXPECT_EQ(raise__PZ3var__PKcPZ3varz(4, "poke", who, number, text), nullptr);
    EXPECT_EQ(g_poked_self, &target);
    EXPECT_EQ(g_poked_value, 200) << "uint8 is zero-extended";
    EXPECT_EQ(g_poked_text, "ping");
    for (VAR* v : {who, number, text}) var_release(v);
}

TEST_F(SystemNativesRaise, RaisingWithValuesThatAllDifferLeavesMemoryFlat) {
    if (!resident_memory_follows_the_program())
        GTEST_SKIP() << "resident memory does not follow the program under AddressSanitizer";
    VAR* who = var_alloc(klass->id);
    who->payload.obj = &target;
    VAR* number = var_alloc(TYPE_INT32);
    VAR* text = var_alloc(TYPE_STRING);
    text->payload.str = nullptr;
    auto raise_from = [&](int32_t first, int32_t count) {
        for (int32_t i = first; i < first + count; ++i) {
            number->payload.i32 = i;
            // Each pass assigns a new text to the same variant, so anything kept per distinct
            // value would add up over the run.
            aS__v__PPZ6stringPKc(&text->payload.str, ("text " + std::to_string(i)).c_str());
            raise__PZ3var__PKcPZ3varz(4, "poke", who, number, text);
        }
    };
    constexpr int32_t kRaises = 100000;
    raise_from(0, kRaises);  // the allocators and the collector's heap reach their size
    long before = resident_kib();
    // The second run continues the numbering, so it repeats no value of the first: it covers
    // 100000 to 199999, and the handler must last have seen 199999.
    raise_from(kRaises, kRaises);
    long grown = resident_kib() - before;
    EXPECT_EQ(g_poked_value, 2 * kRaises - 1);
    EXPECT_EQ(g_poked_text, "text " + std::to_string(2 * kRaises - 1));
    // The limit of 5 MiB over 100,000 raises is about 52 bytes per raise, so even a small block
    // left behind each time would exceed it.
    EXPECT_LT(grown, 5 * 1024) << "resident memory grew by " << grown << " KiB over " << kRaises << " raises";
    for (VAR* v : {who, number, text}) var_release(v);
}

TEST_F(SystemNativesRaise, AStringReachesItsHandlerAsTheVariantsOwnAndARaiseAllocatesNothingCollected) {
    VAR* who = var_alloc(klass->id);
    who->payload.obj = &target;
    VAR* number = var_alloc(TYPE_INT32);
    VAR* text = var_alloc(TYPE_STRING);
    text->payload.str = s("a text longer than a string holds without a buffer of its own");
    raise__PZ3var__PKcPZ3varz(4, "poke", who, number, text);  // the handler is looked up once
    EXPECT_EQ(g_poked_string, text->payload.str) << "the handler borrows the string, as from a direct call";
    // This collector counter adds up every byte handed out and does not fall when memory is freed,
    // so even short-lived allocations inside the loop would show.
    size_t before = GC_get_total_bytes();
    for (int32_t i = 0; i < 1000; ++i) {
        number->payload.i32 = i;
        raise__PZ3var__PKcPZ3varz(4, "poke", who, number, text);
    }
    EXPECT_EQ(GC_get_total_bytes() - before, 0u) << "bytes the collector handed out over 1,000 raises";
    EXPECT_EQ(g_poked_value, 999);
    for (VAR* v : {who, number, text}) var_release(v);
}

// Handlers of the parameter kinds a variant carries by reference or as a copy, and one that answers.
float g_vec2_seen[2] = {0, 0};
const VAR* g_variant_seen = nullptr;
const void* g_map_seen = nullptr;
extern "C" void raise_test_vec2(object*, float* v) {
    g_vec2_seen[0] = v[0];
    g_vec2_seen[1] = v[1];
    v[0] = -1;  // the handler's own copy
}
extern "C" void raise_test_variant(object*, const VAR* v) { g_variant_seen = v; }
extern "C" void raise_test_map(object*, const void* map) { g_map_seen = map; }
extern "C" int32_t raise_test_answer(object*, int32_t n) { return n * 2; }

TEST_F(SystemNativesRaise, RecordsMapsAndVariantsReachTheirParametersAndTheResultComesBack) {
    // Two handlers share the name "take" and differ only in their second parameter, a vec2 or an
    // int map, so raise has to choose between them by the type of the value passed.
    int32_t self = layer->pointer_type_of_record(klass);
    int32_t int_map = layer->map_type_of(TYPE_INT32);
    layer->declare_class_native(klass, reinterpret_cast<void*>(raise_test_vec2), "take", TYPE_VOID,
                                {self, TYPE_VEC2, 0});
    layer->declare_class_native(klass, reinterpret_cast<void*>(raise_test_variant), "take_any", TYPE_VOID,
                                {self, TYPE_VAR, 0});
    layer->declare_class_native(klass, reinterpret_cast<void*>(raise_test_map), "take", TYPE_VOID,
                                {self, int_map, 0});
    layer->declare_class_native(klass, reinterpret_cast<void*>(raise_test_answer), "answer", TYPE_INT32,
                                {self, TYPE_INT32, 0});
    VAR* who = var_alloc(klass->id);
    who->payload.obj = &target;

    // Each "take" receives only a value of its own parameter type, though a record and a map
    // would each match the other's overload by conversion.
    const float point[2] = {1.5f, -2.0f};
    VAR* vec2 = var_holding_copy__PZ3var__iPvi(TYPE_VEC2, point, sizeof point);
    g_map_seen = nullptr;
    EXPECT_EQ(raise__PZ3var__PKcPZ3varz(3, "take", who, vec2), nullptr) << "a void handler gives nothing back";
    EXPECT_EQ(g_vec2_seen[0], 1.5f);
    EXPECT_EQ(g_vec2_seen[1], -2.0f);
    EXPECT_EQ(g_map_seen, nullptr);
    // The handler wrote -1 into what it was given. The variant's payload still holding 1.5 shows
    // that the write did not reach it.
    EXPECT_EQ(static_cast<const float*>(static_cast<void*>(vec2->payload.obj))[0], 1.5f)
        << "the handler changed a copy of its own";

    int map_body[2] = {7, 7};  // stands for a map: only its address is compared
    VAR* map = var_holding__PZ3var__iPv(int_map, map_body);
    // Cleared so that a call to the vec2 overload would be visible: a value still 0 after the
    // raise means that only the map handler ran.
    g_vec2_seen[0] = 0;
    raise__PZ3var__PKcPZ3varz(3, "take", who, map);
    EXPECT_EQ(g_map_seen, map_body) << "a map travels by reference";
    EXPECT_EQ(g_vec2_seen[0], 0.0f);
    EXPECT_EQ(map_body[0], 7);

    // A var parameter borrows the raised variant, whatever it holds; a plain value gets one made.
    VAR* number = to__PZ3var__i(21);
    for (VAR* raised : {number, vec2, map}) {
        g_variant_seen = nullptr;
        raise__PZ3var__PKcPZ3varz(3, "take_any", who, raised);
        // The pointers must be identical for all three kinds of value, since an equal copy would
        // not count as borrowed.
        EXPECT_EQ(g_variant_seen, raised);
    }

    // An int32 result comes back in a variant, 21 * 2 = 42, which the test releases with the
    // others.
    VAR* answer = raise__PZ3var__PKcPZ3varz(3, "answer", who, number);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->type, TYPE_INT32);
    EXPECT_EQ(answer->payload.i32, 42);
    // A void handler gives null as well, so null alone does not tell a caller whether a handler
    // ran.
    EXPECT_EQ(raise__PZ3var__PKcPZ3varz(3, "missing", who, number), nullptr) << "no handler ran";
    for (VAR* v : {who, vec2, map, number, answer}) var_release(v);
}

TEST_F(SystemNativesRaise, ATargetThatIsNoObjectIsReported) {
    LogCapture log;
    VAR* number = var_alloc(TYPE_INT32);
    number->payload.i32 = 5;
    g_poked_self = nullptr;
    // Two ways to lack an object: a number stands where the target belongs, and then the name
    // comes with no target at all, which the count of 1 says.
    EXPECT_EQ(raise__PZ3var__PKcPZ3varz(2, "poke", number), nullptr);
    EXPECT_EQ(raise__PZ3var__PKcPZ3varz(1, "poke"), nullptr);
    EXPECT_TRUE(log.contains("can only raise object methods."));
    EXPECT_EQ(g_poked_self, nullptr);
    var_release(number);
}

}  // namespace

TEST(SystemNatives, TimingTableListsEveryNameInOrderThenTheTotal) {
    // b is entered before a, so finding a ahead of b shows sorting by name rather than order of
    // use. a is entered twice to give it a count that differs from b's.
    profile_enter__v__PKc("timing_table_b");
    profile_leave__v__PKc("timing_table_b");
    profile_enter__v__PKc("timing_table_a");
    profile_leave__v__PKc("timing_table_a");
    profile_enter__v__PKc("timing_table_a");
    profile_leave__v__PKc("timing_table_a");
    LogCapture log;
    log_timing_table();
    std::vector<std::string> lines = log.lines();
    // At least the two rows and the total; other sections timed in the same process may add rows,
    // so the rows are searched for by name.
    ASSERT_GE(lines.size(), 3u);
    std::vector<std::string> names;
    // Cutting at the first space keeps the level, the tab and the section name, and leaves one
    // name per line, so an index into names also fits lines.
    for (const std::string& line : lines) names.push_back(line.substr(0, line.find(' ')));
    // The last element is left out because TOTAL closes the table whatever its place in the
    // alphabet.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end() - 1)) << "name order";
    EXPECT_EQ(names.back(), "INFO\tTOTAL");
    auto a = std::find(names.begin(), names.end(), "INFO\ttiming_table_a");
    ASSERT_NE(a, names.end());
    EXPECT_EQ(a + 1, std::find(names.begin(), names.end(), "INFO\ttiming_table_b"));
    // The name padded to 40 columns, the seconds, the count left-aligned in 8.
    const std::string& row = lines[a - names.begin()];
    // "INFO" and the tab take 5 characters, the padded name 40 (14 letters and 26 spaces) and the
    // separator 1, which makes the 46 compared.
    EXPECT_EQ(row.substr(0, 46), "INFO\ttiming_table_a" + std::string(40 - 14, ' ') + " ");
    // The count 2 is followed by seven spaces to fill its 8 columns, then the line ends.
    EXPECT_NE(row.find(" 2       \n"), std::string::npos) << row;
}

// The types dump: text form (with and without mangled names) and the graph form.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "compiler/registry/types.h"
#include "host/startup/quorel_context.h"
#include "support/core/runtime_switches.h"

namespace {

// Runs the dump into a temporary file and returns its text.
std::string dump(Types& types) {
    // tmpfile opens for both writing and reading and is deleted when closed, so the dump can be
    // read back through the same stream.
    std::FILE* file = std::tmpfile();
    types.set_dump_stream(file);
    types.dump_types();
    std::string text;
    // The position stands after the last byte written, and C requires a repositioning call between
    // writing and reading one stream.
    std::rewind(file);
    // c is an int because fgetc returns EOF outside the range of a byte; in a char, EOF could be
    // taken for a real character.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    // The registry would otherwise keep a pointer to the stream just closed, and a later dump
    // would write to it.
    types.set_dump_stream(stderr);
    return text;
}

class TypesDump : public ::testing::Test {
protected:
    // The switches outlive a test, so both go back to 0 here, which also happens after a failed
    // assertion; the next test then starts from the plain text form.
    void TearDown() override {
        runtime_switches().use_dot = 0;
        runtime_switches().show_internal = 0;
    }
};

TEST_F(TypesDump, TextListsClassesThenFreeFunctions) {
    Types types;
    types.register_builtins();
    TypeRecord* base = types.new_class_record("panel", types.type_record(TYPE_OBJECT));
    types.declare_property(base, "title", TYPE_STRING, nullptr, nullptr);
    types.declare_property(base, "HANDLE", TYPE_VOID_POINTER, nullptr, nullptr);
    // Declared through a different call than the two properties, yet the listing prints it as a
    // property too.
    types.declare_member_with_types(base, "first", TYPE_INT32, {0});
    types.declare_constant(base, "limit", TYPE_INT32, ConstantInput::integer(-3));
    int32_t self = types.pointer_type_of(base->id);
    // The pointer to panel in first place is what puts the function under that class, where it
    // prints as panel self; the variadic flag adds the three dots.
    types.declare_function(nullptr, nullptr, "resize", true, TYPE_BOOL, {self, TYPE_INT32}, nullptr);
    // The only member of this class is upper-case: the class name is still printed, the member is
    // not.
    TypeRecord* hidden_only = types.new_class_record("internal", nullptr);
    types.declare_property(hidden_only, "STATE", TYPE_INT32, nullptr, nullptr);
    types.declare_function(nullptr, nullptr, "helper", false, TYPE_VOID, {TYPE_REAL64, TYPE_STRING}, nullptr);

    std::string text = dump(types);
    // One search for the whole block checks the order as well: the constant first, then the
    // properties, then the method. HANDLE was declared between title and first and must leave no
    // line.
    EXPECT_NE(text.find("panel : object\n"
                        "   constant int32 limit = -3\n"
                        "   property string title\n"
                        "   property int32 first\n"
                        "   method resize(panel self, int32, ...) returns bool\n"),
              std::string::npos)
        << text.substr(0, 2000);
    EXPECT_NE(text.find("internal\n"), std::string::npos);
    EXPECT_EQ(text.find("property int32 STATE"), std::string::npos) << "upper-case members are not listed";
    EXPECT_NE(text.find("method helper(real64, string)\n"), std::string::npos);
    EXPECT_NE(text.find("method gc_bytes() returns int64\n"), std::string::npos);
    EXPECT_EQ(text.find("method resize(int32"), std::string::npos) << "a method is listed once, with its class";
    // An upper-case name keeps a member out of this dump but not a class.
    EXPECT_NE(text.find("IO : object\n"), std::string::npos);

    // The switch is read at each dump, so the same registry now prints the mangled name after the
    // method: d for real64 and PZ6string for string.
    runtime_switches().show_internal = 1;
    text = dump(types);
    EXPECT_NE(text.find("method helper(real64, string)   // helper__v__dPZ6string\n"), std::string::npos);
}

TEST_F(TypesDump, GraphFormHasOnlyDerivations) {
    runtime_switches().use_dot = 1;
    // Without the built-in classes the graph is small enough to compare as a whole.
    Types bare;
    bare.new_class_record("alone", nullptr);
    EXPECT_EQ(dump(bare), "digraph G {\n   rankdir=LR;\n}\n");

    TypeRecord* root = bare.new_class_record("root", nullptr);
    bare.new_class_record("leaf", root);
    // The edge runs from base to derived class. The class alone has neither, so it still does not
    // appear.
    EXPECT_EQ(dump(bare), "digraph G {\n   rankdir=LR;\n   root -> leaf;\n}\n");
}

}  // namespace

#include <map>

#include "compiler/registry/code_engine.h"
#include "support/values/map_support.h"
#include "helpers/log_capture.h"
#include "support/values/string_utils.h"

namespace {

// An engine that places each global in storage the test owns.
class PlacedGlobals : public CodeEngine {
public:
    void map_symbol(const std::string&, void*) override {}
    // A name without a place gives null, the case the unplaced variable below depends on.
    void* address_of(const std::string& name) override {
        auto it = places.find(name);
        return it == places.end() ? nullptr : it->second;
    }
    std::map<std::string, void*> places;
};

TEST(TypesGlobalsDump, ScalarsMapsAndArrays) {
    Types types;
    types.register_builtins();
    PlacedGlobals engine;
    types.attach_engine(&engine);
    types.push_scope();
    // Passing null as storage defines the variable in the scope but leaves it out of places, so
    // the engine has no address for it.
    auto global = [&](const char* name, int32_t type, void* storage) {
        types.define_in_scope(name, types.declare_variable(type, name));
        if (storage) engine.places[name] = storage;
    };
    int32_t count = 42;
    MAP* one = nullptr;
    *static_cast<int32_t*>(i32_ix_create__Pv__PPZ3mapii(&one, TYPE_INT32, 5)) = 9;
    // A map pointer that was never set, as opposed to empty below, which is created by an
    // insertion and then cleared. The dump words the two cases differently.
    MAP* none = nullptr;
    MAP* empty = nullptr;
    i32_ix_create__Pv__PPZ3mapii(&empty, TYPE_INT32, 1);
    clear__v__PZ3map(empty);
    int32_t grid[4][4] = {};
    grid[3][2] = 7;
    int32_t string_map = types.map_type_of(TYPE_STRING);
    int32_t nested_type = types.map_type_of(string_map);
    MAP* nested = nullptr;
    // The create call returns the address of the slot for key 2. That slot holds a map pointer
    // itself, so it serves as the MAP** for the inner insertion, giving nested[2]["k"] = "v".
    MAP** inner = static_cast<MAP**>(i32_ix_create__Pv__PPZ3mapii(&nested, string_map, 2));
    string* key = string_from_utf8("k");
    *static_cast<string**>(str_ix_create__Pv__PPZ3mapiPZ6string(inner, TYPE_STRING, key)) = string_from_utf8("v");

    global("count", TYPE_INT32, &count);
    global("one", types.map_type_of(TYPE_INT32), &one);
    global("none", types.map_type_of(TYPE_INT32), &none);
    global("empty", types.map_type_of(TYPE_INT32), &empty);
    // An array is placed by the address of its first element, whereas for a map it is the address
    // of the map pointer.
    global("grid", types.array_type_of(types.array_type_of(TYPE_INT32, 4), 4), grid);
    global("nested", nested_type, &nested);
    global("unplaced", TYPE_INT32, nullptr);

    LogCapture log;
    types.dump_globals();
    EXPECT_TRUE(log.contains("int32 count = 42"));
    EXPECT_TRUE(log.contains("int32 one[] contains 1 element."));
    EXPECT_TRUE(log.contains("   one[5] = 9"));
    EXPECT_TRUE(log.contains("int32 none[] is empty."));
    EXPECT_TRUE(log.contains("int32 empty[] is empty"));
    // Together with the line above this shows that a cleared map prints without the full stop a
    // null map gets.
    EXPECT_FALSE(log.contains("int32 empty[] is empty."));
    // The count covers both dimensions, 4 * 4.
    EXPECT_TRUE(log.contains("int32 grid[4][4] contains 16 elements."));
    EXPECT_TRUE(log.contains("   grid[3][2] = 7"));
    EXPECT_TRUE(log.contains("   grid[0][0] = 0"));
    EXPECT_TRUE(log.contains("string nested[][] contains 1 element."));
    EXPECT_TRUE(log.contains("   nested[2]['k'] = 'v'"));
    // With no address to read from, the dump shows 0.
    EXPECT_TRUE(log.contains("int32 unplaced = 0"));
    int element_lines = 0;
    // The three leading spaces keep the heading line, which has one space before grid, out of the
    // count. Zero elements are listed too, hence 16.
    for (const std::string& l : log.lines()) element_lines += l.find("   grid[") != std::string::npos;
    EXPECT_EQ(element_lines, 16);
    types.pop_scope();
    // The engine is declared after the registry and so destroyed before it; the registry must let
    // go of it first.
    types.attach_engine(nullptr);
}

}  // namespace

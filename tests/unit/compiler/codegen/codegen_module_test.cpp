// What the generated module does that a script's output cannot show: statement temporaries,
// line markers, collector roots, the variadic count, tween arguments and property setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/object.h"
#include "helpers/log_capture.h"
#include "helpers/script_layer.h"

namespace {

// The IR text of one function of a module's text ("define ... @name(" up to its closing brace).
std::string function_text(const std::string& module, const std::string& name) {
    size_t at = module.find("@" + name + "(");
    while (at != std::string::npos && module.rfind("define ", at) < module.rfind('\n', at)) at = module.find("@" + name + "(", at + 1);
    if (at == std::string::npos) return std::string();
    size_t start = module.rfind("define ", at);
    size_t end = module.find("\n}\n", at);
    return module.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string compiled_module(const std::string& script) {
    std::string module = ScriptLayer::module_text(script);
    EXPECT_FALSE(module.empty()) << script;
    return module;
}

TEST(CodegenModule, StringTemporariesAreReleasedAtTheEndOfTheirStatementButNotWhenReturned) {
    std::string module = compiled_module(
        "method shout(string s) returns string\n"
        "  return upper(s)\n"
        "end\n"
        "print upper(\"a\")\n"
        "string kept = shout(\"b\")\n");
    // In main: the print's upper() result and the conversion of "a" to string are released; the
    // call of the script method shout gives no temporary.
    std::string main = function_text(module, "main__i__v");
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(count(main, "@D1__v__PZ6string("), 3) << main;
    // In shout: upper's result is returned to the caller and not released.
    std::string shout = function_text(module, "shout__PZ6string__PZ6string");
    ASSERT_FALSE(shout.empty());
    EXPECT_EQ(count(shout, "@D1__v__PZ6string("), 0) << shout;
}

TEST(CodegenModule, EqualLiteralsShareOneGlobal) {
    std::string module = compiled_module("print \"abc\"\nprint \"abc\", \"abd\"\n");
    EXPECT_EQ(count(module, "c\"abc\\00\""), 1) << module;
    EXPECT_EQ(count(module, "c\"abd\\00\""), 1);
}

TEST(CodegenModule, LineMarkersPrecedeEachStatementWhileSwitchedOn) {
    std::string main = function_text(compiled_module("int a\n#line_numbers\na = 1\na = 2\n#no_line_numbers\na = 3\n"),
                                     "main__i__v");
    EXPECT_EQ(count(main, "@source__v__PKci("), 2) << main;
    EXPECT_NE(main.find("i32 3)"), std::string::npos) << "the first marked statement is on line 3";
    EXPECT_NE(main.find("i32 4)"), std::string::npos);
    // An increment lifted out of an expression belongs to its statement: still one marker.
    std::string hoisted = function_text(compiled_module("int a\nint b\n#line_numbers\na = b++\n"), "main__i__v");
    EXPECT_EQ(count(hoisted, "@source__v__PKci("), 1) << hoisted;
}

// The collector sees module-level variables through the data of the linked code (or the program's
// data segment), not through a registration per variable, which would fill its table of root sets.
TEST(CodegenModule, GlobalsAreNotRegisteredOneByOne) {
    std::string main = function_text(
        compiled_module("string s\nint i\nint m[]\nvar v\nobject o\nreal64 r\nmethod f()\n  string inside\nend\n"),
        "main__i__v");
    EXPECT_EQ(count(main, "@gcroot__v__Pci("), 0) << main;
}

TEST(CodegenModule, VariadicCalleesGetTheArgumentCountFirst) {
    std::string main = function_text(compiled_module("print \"a\", \"b\", \"c\"\n"), "main__i__v");
    EXPECT_NE(main.find("@print__v__PZ6stringz(i32 3,"), std::string::npos) << main;
}

TEST(CodegenModule, TimedChangesPassStartAndDurationAndChainSets) {
    ScriptLayer c("real64 v = 0\nv = 10 in 1000\nint w = 0\nw = {100, 200} in {500, 250} tween ease_in\n");
    ASSERT_TRUE(c.loaded());
    static double now = 0;
    now = 1.0;  // main runs at 1000 ms
    c.layer().clock.source = [] { return now; };
    c.layer().resume();
    c.layer().advance_clock();
    run_main(c.layer());
    EXPECT_EQ(c.layer().tweens().size(), 3u);
    // The chain of w ends at 1000 + 500 + 250: had the end times been passed as durations, it
    // would run until 3250.
    for (double t : {1.25, 1.6, 1.9}) {
        now = t;
        c.layer().advance_clock();
        c.layer().run_tweens();
    }
    auto* w = static_cast<int32_t*>(loaded_symbol(c.layer(), "w"));
    auto* v = static_cast<double*>(loaded_symbol(c.layer(), "v"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*w, 200);
    EXPECT_LT(*v, 10.0) << "v's change runs until 2000 ms";
    now = 2.5;
    c.layer().advance_clock();
    c.layer().run_tweens();
    EXPECT_EQ(*v, 10.0);
}

struct SetterCalls {
    std::vector<object*> objects;
    std::vector<int32_t> levels;
};
SetterCalls g_setter_calls;

struct Gadget {
    object header;
    int32_t level;
};

extern "C" void codegen_test_on_set_level(object* self) {
    g_setter_calls.objects.push_back(self);
    g_setter_calls.levels.push_back(reinterpret_cast<Gadget*>(self)->level);
}

TEST(CodegenModule, AssigningAPropertyWithASetterCallsItAfterTheStore) {
    g_setter_calls = {};
    auto prepare = [](Layer& layer) {
        TypeRecord* gadget = layer.new_class_record("gadget", layer.type_record(TYPE_OBJECT));
        layer.declare_property(gadget, "level", TYPE_INT32, reinterpret_cast<void*>(&codegen_test_on_set_level), nullptr);
    };
    ScriptLayer c("instance gadget g\nend\ng.level = 5\ng.level += 1\nint plain = g.level\n", prepare);
    ASSERT_TRUE(c.loaded());
    run_main(c.layer());
    ASSERT_EQ(g_setter_calls.levels, (std::vector<int32_t>{5, 6})) << "once per assignment, reading does not call it";
    EXPECT_EQ(g_setter_calls.objects[0], g_setter_calls.objects[1]);
}

}  // namespace

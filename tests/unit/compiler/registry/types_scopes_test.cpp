// Symbols, scopes and the compiler's report line.
#include <gtest/gtest.h>

#include <string>

#include "compiler/registry/types.h"
#include "helpers/log_capture.h"

namespace {

// Every test gets its own registry with the built-ins and no definitions from other tests, so
// names such as debug or pi can be reused freely.
class TypesScopes : public ::testing::Test {
protected:
    void SetUp() override { types.register_builtins(); }
    Types types;
};

TEST_F(TypesScopes, DefineShadowsAndUndefineUncoversTheEarlierDefinition) {
    ValueRecord* first = types.const_int32(1);
    ValueRecord* second = types.const_int32(2);
    types.define_symbol("debug", first);
    // The second definition is stacked on the first instead of replacing it, so each undefine
    // takes one layer away.
    types.define_symbol("debug", second);
    EXPECT_EQ(types.find_defined_symbol("debug"), second);
    types.undefine_symbol("debug");
    EXPECT_EQ(types.find_defined_symbol("debug"), first);
    types.undefine_symbol("debug");
    EXPECT_EQ(types.find_defined_symbol("debug"), nullptr);
    types.undefine_symbol("never_defined");  // nothing happens
}

TEST_F(TypesScopes, LookupOrderInnerScopesThenPredefinedThenDefined) {
    ValueRecord* defined = types.const_int32(10);
    ValueRecord* predefined = types.const_real64(3.141592653589793);
    ValueRecord* global = types.const_int32(30);
    ValueRecord* local = types.const_int32(40);
    // The layers are added from the weakest to the strongest, and after each step the newest one
    // must win: defined, then predefined, then the outer scope, then the inner one.
    types.define_symbol("pi", defined);
    EXPECT_EQ(types.lookup_name("pi"), defined);
    types.define_predefined_symbol("pi", predefined);
    EXPECT_EQ(types.lookup_name("pi"), predefined);
    EXPECT_EQ(types.find_outer_symbol("pi"), predefined);
    types.push_scope();
    types.define_in_scope("pi", global);
    EXPECT_EQ(types.lookup_name("pi"), global) << "a module global shadows the predefined constant";
    types.push_scope();
    // The scope just opened is empty, and the pi of the scope around it must not be reported here.
    EXPECT_EQ(types.find_in_scope("pi"), nullptr) << "the innermost scope only";
    types.define_in_scope("pi", local);
    EXPECT_EQ(types.lookup_name("pi"), local);
    types.pop_scope();
    EXPECT_EQ(types.lookup_name("pi"), global);
    types.pop_scope();
    EXPECT_EQ(types.lookup_name("unknown_name"), nullptr);
}

TEST_F(TypesScopes, ScopeValueOfTypesSearchesInnermostLastDefinedFirst) {
    ValueRecord* a = types.make_value(TYPE_INT8, nullptr);
    ValueRecord* b = types.make_value(TYPE_INT16, nullptr);
    types.push_scope();
    types.define_in_scope("a", a);
    types.push_scope();
    types.define_in_scope("b", b);
    // Both values have a wanted type, and INT8 is listed first, yet b is found. The nesting of the
    // scopes decides, not the order of the list.
    EXPECT_EQ(types.find_scope_value_of_types({TYPE_INT8, TYPE_INT16}), b);
    EXPECT_EQ(types.find_scope_value_of_types({TYPE_INT8}), a);
    EXPECT_EQ(types.find_scope_value_of_types({TYPE_INT32}), nullptr);
    types.pop_scope();
    types.pop_scope();
}

TEST_F(TypesScopes, PoppingAScopeReportsNamesStillOfUnknownType) {
    // The position must be set before the pop, because the report takes its file name and line
    // from it.
    types.set_source_position(u"main.u", 7);
    types.push_scope();
    types.define_in_scope("ghost", types.make_value(TYPE_UNKNOWN, nullptr));
    types.define_in_scope("real", types.const_int32(1));
    LogCapture log;
    // The scope is removed even though it held an undefined name, and the result matches the depth
    // that is left.
    EXPECT_EQ(types.pop_scope(), 0);
    EXPECT_TRUE(log.contains("ERROR"));
    EXPECT_TRUE(log.contains("main.u(7) : 'ghost' not defined."));
    EXPECT_FALSE(log.contains("'real'"));
    EXPECT_EQ(types.scope_depth(), 0);
}

TEST_F(TypesScopes, ReportLineFormatAndTruncation) {
    LogCapture log;
    types.report(7, "first %d", 1);
    EXPECT_TRUE(log.contains("(0) : first 1")) << "before any node: empty file name and line 0";
    types.set_source_position(u"d\u00e9j\u00e0.u", 42);
    types.report(8, "%s and %s", "this", "that");
    // Two forms of the file name are accepted: plain UTF-8, and one in which each UTF-8 byte of an
    // accented letter is written as a character of its own.
    EXPECT_TRUE(log.contains("d\u00c3\u00a9j\u00c3\u00a0.u(42) : this and that") ||
                log.contains("déjà.u(42) : this and that"));
    std::string longer(3000, 'x');
    types.report(7, "%s", longer.c_str());
    std::string line = log.lines().back();
    // A run of 2047 is present and one of 2048 is not, so the limit applies to the message itself.
    // The file name and line in front of it do not use up part of it.
    EXPECT_NE(line.find(std::string(2047, 'x')), std::string::npos);
    EXPECT_EQ(line.find(std::string(2048, 'x')), std::string::npos) << "cut to 2047 characters";
}

TEST_F(TypesScopes, ExternalGlobalsAreBoundAsPredefinedSymbols) {
    // The variable is static because the registry keeps its address, which must stay valid after
    // this declaration.
    static int32_t host_count = 5;
    types.declare_external_global("count", TYPE_INT32, &host_count);
    ValueRecord* v = types.lookup_name("count");
    ASSERT_NE(v, nullptr);
    // The name stands for the variable's address, so its type is a pointer to int32 and not int32
    // itself.
    EXPECT_EQ(v->type, types.pointer_type_of(TYPE_INT32));
    bool mapped = false;
    // The host symbol pairs the name used for the variable with the address of the real one, so
    // both halves have to match in the same entry.
    for (auto& [name, address] : types.host_symbols()) mapped = mapped || (name == "G__count__Pi" && address == &host_count);
    EXPECT_TRUE(mapped);
}

}  // namespace

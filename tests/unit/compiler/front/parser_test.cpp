// The script parser: trees of the golden table, node types, syntax errors and their reports, the
// registry call-backs, the loader's parse steps and one parse at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "compiler/front/ast_dump.h"
#include "compiler/front/include_context.h"
#include "compiler/front/parse_errors.h"
#include "compiler/front/parser_callbacks.h"
#include "compiler/front/script_input.h"
#include "compiler/front/script_load_parse.h"
#include "compiler/front/script_parse.h"
#include "compiler/front/script_tokens.h"
#include "compiler/front/syntax_error_text.h"
#include "compiler/front/syntax_tree.h"
#include "support/core/error_log.h"

#include "Quorel1Lexer.h"
#include "support/core/runtime_switches.h"

namespace {

// Parses without an IncludeContext, so sources given to this helper cannot include files. The
// tests hold the returned object for as long as they read nodes of its tree.
std::unique_ptr<ScriptParse> parse(const std::string& text) { return ScriptParse::run(text, "test.u", nullptr); }

// Starts at depth 0 and copies the tree into strings, so the lines can be compared after the parse
// they came from is gone.
std::vector<std::string> dump(pANTLR3_BASE_TREE tree) {
    std::vector<std::string> lines;
    dump_ast_lines(tree, 0, lines);
    return lines;
}

// The node reached from root by child indexes.
pANTLR3_BASE_TREE at(pANTLR3_BASE_TREE root, std::initializer_list<int> path) {
    // Each number picks one child and descends into it: {2, 1, 0} takes the third child of root,
    // its second child, then that one's first. An empty path returns root. The path has to exist
    // in the tree, as nothing here checks it.
    for (int i : path) root = ast_child(root, i);
    return root;
}

// --- The golden table -------------------------------------------------------------------------------

struct GoldenCase {
    std::string title;
    std::string source;
    std::vector<std::string> tree;
};

// Reads the table line by line with a small state machine. A case is a "=== title" line, the
// source lines, a "---" line and then the expected dump. A file that cannot be opened gives an
// empty list, which the caller has to notice.
std::vector<GoldenCase> read_golden_table(const std::string& path) {
    std::vector<GoldenCase> cases;
    std::ifstream in(path);
    // Starting in kHeader makes the reader ignore text before the first title. It also guarantees
    // that cases.back() below is used only when a case exists.
    enum { kHeader, kSource, kTree } part = kHeader;
    for (std::string line; std::getline(in, line);) {
        // Tested first and in each state, so a title also ends the tree of the case before it. No
        // source line in the table may therefore begin with "=== ".
        if (line.rfind("=== ", 0) == 0) {
            cases.push_back({line.substr(4), "", {}});
            part = kSource;
        } else if (part == kSource && line == "---") {
            part = kTree;
        } else if (part == kSource) {
            // getline removes the line end, so it is put back. As a result each source that has
            // lines ends with a line end, even if the file does not.
            cases.back().source += line + "\n";
        } else if (part == kTree && !line.empty()) {
            // Blank lines are skipped only in the tree part, where they can separate cases. In the
            // source part they are kept, because there they are part of the script.
            cases.back().tree.push_back(line);
        }
    }
    return cases;
}

TEST(ParserTrees, GoldenTableOfSourcesAndTrees) {
    std::vector<GoldenCase> cases = read_golden_table(QUOREL_TEST_DATA_DIR "/parser/trees.txt");
    // Without this check a missing or misread table would leave the loop with nothing to compare,
    // and the test would pass.
    ASSERT_GT(cases.size(), 50u);
    for (const GoldenCase& c : cases) {
        auto result = parse(c.source);
        ASSERT_NE(result, nullptr) << c.title;
        EXPECT_EQ(result->error_count(), 0) << c.title;
        // Lexer errors are counted apart from the parser's: a character the lexer drops can leave
        // tokens that parse without complaint, so both counts have to be 0.
        EXPECT_EQ(result->lexer_error_count(), 0) << c.title;
        EXPECT_EQ(dump(result->tree()), c.tree) << c.title << "\n" << c.source;
    }
}

// --- Node types and texts the dump does not show ----------------------------------------------------

TEST(ParserTrees, NodesCarryTheirTypesTextsAndPositions) {
    auto result = parse(
        "double d\n"
        "const int k = 1\n"
        "#undef u\n"
        "x = obj.end in 1 tween linear\n"
        "y = z++\n"
        "if a\nelseif b\nend\n");
    // Fatal, because the fixed child paths below hold only for a complete tree. The first number
    // of each path is the statement's position in the source, from 0 for "double d" to 5 for the
    // if.
    ASSERT_EQ(result->error_count(), 0);
    pANTLR3_BASE_TREE root = result->tree();
    EXPECT_EQ(ast_type(root), TOK_STATEMENTS);

    // Synonyms become imaginary nodes of the canonical type, with no position.
    pANTLR3_BASE_TREE real64 = at(root, {0, 0, 0, 0});
    EXPECT_EQ(ast_type(real64), TOK_REAL64);
    EXPECT_EQ(ast_text(real64), "TOK_REAL64");
    EXPECT_EQ(ast_line(real64), 0);

    // CONST gives a TOK_CONSTANT node that keeps the keyword as written and its line.
    pANTLR3_BASE_TREE constant = at(root, {1});
    EXPECT_EQ(ast_type(constant), TOK_CONSTANT);
    EXPECT_EQ(ast_text(constant), "const");
    EXPECT_EQ(ast_line(constant), 2);
    // The synonym rule applies here too: the script wrote "int" and the node is TOK_INT32.
    EXPECT_EQ(ast_type(at(constant, {0, 0, 0})), TOK_INT32);

    pANTLR3_BASE_TREE undefine = at(root, {2});
    EXPECT_EQ(ast_type(undefine), TOK_HASH_UNDEFINE);
    EXPECT_EQ(ast_text(undefine), "#undef");

    // A keyword after "." is an identifier; LINEAR is UNIFORM.
    pANTLR3_BASE_TREE in = at(root, {3});
    EXPECT_EQ(ast_type(in), TOK_IN);
    EXPECT_EQ(ast_type(at(in, {1, 0})), TOK_UNIFORM);
    pANTLR3_BASE_TREE member = at(in, {2, 1, 0, 1});
    EXPECT_EQ(ast_type(member), IDENTIFIER);
    // The text is "END" although the script wrote "end": a keyword turned into an identifier
    // carries the upper-case keyword, so code that compares member names must not expect the
    // script's spelling here.
    EXPECT_EQ(ast_text(member), "END");

    // Hoisted increments.
    pANTLR3_BASE_TREE wrapper = at(root, {4});
    EXPECT_EQ(ast_type(wrapper), TOK_PREFIX_POSTFIX);
    pANTLR3_BASE_TREE postfix = at(wrapper, {1});
    EXPECT_EQ(ast_type(postfix), TOK_STATEMENTS);
    // "y = z++" becomes a wrapper around the statements, with the increment moved into a
    // TOK_STATEMENTS node of its own. That node's text, not its type, tells that it holds postfix
    // work.
    EXPECT_EQ(ast_text(postfix), "POSTFIX_STATEMENTS");
    EXPECT_EQ(ast_type(at(postfix, {0})), TOK_INC);

    // The elseif branch is an imaginary TOK_IF; the written IF keeps its line. A node without a
    // position of its own answers the line of its first child.
    pANTLR3_BASE_TREE if_node = at(root, {5});
    EXPECT_EQ(ast_line(if_node), 6);
    pANTLR3_BASE_TREE elseif = at(if_node, {2});
    EXPECT_EQ(ast_type(elseif), TOK_IF);
    EXPECT_EQ(ast_text(elseif), "TOK_IF");
    // This 7 is borrowed. The imaginary TOK_IF has no position, so the answer comes from its first
    // child, the condition "b" on the seventh line.
    EXPECT_EQ(ast_line(elseif), 7);
}

// --- Syntax errors ----------------------------------------------------------------------------------

TEST(ParserErrors, ScriptsWithSyntaxErrorsAreCounted) {
    const char* const sources[] = {
        "if a\n  print 1\nelse x\nend\n",       // ELSE followed by neither IF nor a line end
        "exitloop x\n",                         // EXITLOOP stands alone on its line
        "x = NOT NOT a\n",                      // a second NOT right after NOT
        "x = {}\n",                             // empty braces
        "x = self\n",                           // SELF only after "."
        "x = . 5\n",                            // "." then something that names no member
        "x = a b\n",                            // two identifiers in a row in an expression
        "a + 1\n",                              // an expression is not a statement
        "print\n",                              // PRINT needs values
        "switch x\nend\n",                      // a switch needs a case part
        "property int x 5\n",                   // neither "=" nor a line end after the names
        "method f(+)\nend\n",                   // a parameter list starting with an operator
        "#if a\n#else x\n#end\n",               // #ELSE followed by neither IF nor a line end
        "if a\n",                               // unclosed block
        "include\n",                            // INCLUDE without a name
        "x = 1\nend\ny = 2\n",                  // a stray END does not end the script silently
        "x = (1\n",                             // missing ")"
    };
    for (const char* source : sources) {
        auto result = parse(source);
        ASSERT_NE(result, nullptr);
        // Only a count above 0 is required, since recovery after the first error may or may not
        // find more. The reports themselves are compared in the host tests further down.
        EXPECT_GT(result->error_count(), 0) << source;
    }
}

// Records what the parser hands to the host: reports and registry calls.
struct HostRecord {
    struct Report {
        int level;
        std::u16string file;
        int line;
        std::string message;
    };
    std::vector<Report> reports;
    std::vector<std::string> calls;
    int next_class = 0;
    // The bytes are never read; only their addresses serve, as distinct record pointers. Index 15
    // stands for the classes find_class knows, so a test may declare at most 15 classes (0 to 14)
    // before the two would collide.
    char classes[16] = {};  // class records are the addresses of these bytes
};
// The host operations are plain functions with no argument for a context, so they reach the
// current test's record through this pointer. The fixture sets it before it installs them.
HostRecord* g_host = nullptr;

// The result is a token for comparison and must not be dereferenced, since no TypeRecord lives at
// that address.
TypeRecord* record_at(int i) { return reinterpret_cast<TypeRecord*>(&g_host->classes[i]); }
std::string record_name(TypeRecord* record) {
    if (record == nullptr) return "null";
    // Turns the address back into its index, so record_at(15) prints as "#15" and the expected
    // call lists can be written as text.
    return "#" + std::to_string(reinterpret_cast<char*>(record) - g_host->classes);
}

struct FakeHost {
    static TypeRecord* find_class(const char* name) {
        g_host->calls.push_back(std::string("find ") + name);
        // Knows just these two names, both as record 15, and does not learn from declare_class. A
        // second instance of button is therefore looked up and derived again from #15, not from
        // the class declared for the first.
        return std::strcmp(name, "object") == 0 || std::strcmp(name, "button") == 0 ? record_at(15) : nullptr;
    }
    static TypeRecord* declare_class(const char* name, TypeRecord* base) {
        // Numbers follow the order of declaration from 0, so the call lists check the order in
        // which the parser declares classes as well as the names.
        TypeRecord* record = record_at(g_host->next_class++);
        g_host->calls.push_back("class " + std::string(name) + " : " + record_name(base) + " = " + record_name(record));
        return record;
    }
    static int32_t declare_pointer_member(TypeRecord* owner, const char* name, TypeRecord* target) {
        g_host->calls.push_back("pointer " + record_name(owner) + "." + name + " -> " + record_name(target));
        return 0;
    }
    static int32_t declare_member(pANTLR3_BASE_TREE declaration, TypeRecord* cls, const char* name) {
        // The text of the declaration node shows which node the parser passed: the name as written
        // for a property, the keyword for a method or an event.
        g_host->calls.push_back("member " + record_name(cls) + "." + name + " (" + ast_text(declaration) + ")");
        return 0;
    }
    static void note_method(pANTLR3_BASE_TREE definition, TypeRecord* cls) {
        g_host->calls.push_back("method " + ast_text(ast_child(definition, 0)) + " of " + record_name(cls));
    }
    static void note_event(pANTLR3_BASE_TREE definition, TypeRecord* cls) {
        g_host->calls.push_back("event " + ast_text(ast_child(definition, 0)) + " of " + record_name(cls));
    }
    static void report(int level, const std::u16string& file, int line, const char* message) {
        g_host->reports.push_back({level, file, line, message});
    }
};

// Replaces the parser's host operations with the recording ones for one test. These operations are
// global to the process, so a test that wants to see reports or registry calls has to run on this
// fixture.
class ParserHost : public ::testing::Test {
protected:
    void SetUp() override {
        g_host = &record_;
        // The functions are matched to the fields by position. note_method and note_event have the
        // same signature, so swapping them would still compile and only show up in the recorded
        // calls.
        parser_set_host_ops({FakeHost::find_class, FakeHost::declare_class, FakeHost::declare_pointer_member,
                             FakeHost::declare_member, FakeHost::note_method, FakeHost::note_event,
                             FakeHost::report});
    }
    void TearDown() override {
        // The default operations go back in before the pointer is cleared, so no recording
        // function can run while g_host is null.
        parser_set_host_ops(parser_default_host_ops());
        g_host = nullptr;
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& r : record_.reports) out.push_back(r.message);
        return out;
    }

    HostRecord record_;
};

TEST_F(ParserHost, ErrorsAreReportedOnceEachWithTheirFileAndLine) {
    auto result = ScriptParse::run("x = 1\nprint\nx = a b\n", "errors.u", nullptr);
    EXPECT_EQ(result->error_count(), 2);
    ASSERT_EQ(record_.reports.size(), 2u);
    EXPECT_EQ(record_.reports[0].level, LOG_ERROR);
    EXPECT_EQ(record_.reports[0].file, u"errors.u");
    EXPECT_EQ(record_.reports[0].line, 2);
    EXPECT_EQ(record_.reports[1].line, 3);
}

// Each broken script gives one line naming what was found and what was expected, on the line of
// the token it is about: the exception kinds the grammar raises (no viable alternative at the
// first or the second token of a choice, mismatched token, the rewrite of an empty list, the
// lexer's errors) and the end of the input inside a block or a string.
TEST_F(ParserHost, SyntaxErrorsNameTheTokenFoundAndWhatWasExpected) {
    struct Case {
        const char* source;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"x = 1\nint none = 2\n", 2, "syntax error: found 'none', expected an identifier ('none' is a reserved word)"},
        {"string colour = \"red\"\n", 1,
         "syntax error: found 'colour', expected an identifier ('colour' is a reserved word)"},
        {"print none\n", 1, "syntax error: found 'none', expected an expression"},
        {"x + 1\n", 1, "syntax error: found '+', expected an identifier, an assignment or a call"},
        {"x = (1\n", 1, "syntax error: found the end of the line, expected ')'"},
        {"method f(int a\nend\n", 1, "syntax error: found the end of the line, expected ')'"},
        {"instance thing\nend\n", 1, "syntax error: found the end of the line, expected an identifier"},
        {"if a\n  print 1\nelse x\nend\n", 3, "syntax error: found 'x', expected 'if' or the end of the line"},
        {"x = . 5\n", 1, "syntax error: found '5', expected a member name"},
        {"x = 1 in 2 tween fast + 1\n", 1, "syntax error: found '+', expected the end of the line"},
        {"x = 1\nend\ny = 2\n", 2, "syntax error: found 'end', expected a statement"},
        {"switch x\nend\n", 2, "syntax error: expected 'case' or 'else', found none"},
        // A block the input leaves open is named on the line that opened it.
        {"x = 1\nif a\n  x = 2\n", 2,
         "syntax error: found the end of the file, expected 'elseif', 'else' or 'end' to close the 'if' of this line"},
        {"x = 1\nloop\n  x = 2\n", 2, "syntax error: found the end of the file, expected 'end' to close the 'loop' of this line"},
        {"loop\n  if a\n  end\n  x = 2\n", 1,
         "syntax error: found the end of the file, expected 'end' to close the 'loop' of this line"},
        {"property int n = 1\nswitch x\n  case 1\n    x = 2\n", 2,
         "syntax error: found the end of the file, expected 'end' to close the 'switch' of this line"},
        {"x = 1\nprint \"never closed\n\n", 2, "syntax error: found the end of the file, expected '\"' to close the string"},
        {"x = 1 /* never\nclosed\n", 1, "syntax error: found the end of the file, expected '*/' to close the comment"},
        {"x = 1\ny = a ? b\n", 2, "syntax error: unexpected '?'"},
    };
    for (const Case& c : cases) {
        // The record lives for the whole test, so it is emptied for each script; otherwise
        // reports[0] would still be the first script's message.
        record_.reports.clear();
        auto result = ScriptParse::run(c.source, "broken.u", nullptr);
        // The two counts are added because a row may fail in either stage: the '?' row is refused
        // by the lexer, the row with the missing ')' by the parser.
        EXPECT_GT(result->error_count() + result->lexer_error_count(), 0) << c.source;
        ASSERT_FALSE(record_.reports.empty()) << c.source;
        // Only the first report is compared. Later ones depend on how the parser recovers, which
        // these rows do not fix.
        EXPECT_EQ(record_.reports[0].message, c.message) << c.source;
        EXPECT_EQ(record_.reports[0].line, c.line) << c.source;
        EXPECT_EQ(record_.reports[0].file, u"broken.u") << c.source;
    }
}

TEST_F(ParserHost, TrailingTextKeepsTheStatementsBeforeItAsTheTree) {
    auto result = ScriptParse::run("x = 1\nend\n", "t.u", nullptr);
    EXPECT_EQ(result->error_count(), 1);
    // The statements before it are still the tree (for show-ast).
    EXPECT_EQ(ast_child_count(result->tree()), 1);
}

TEST_F(ParserHost, NestingBeyondTheStackBudgetIsAnErrorNotACrash) {
    const int depth = 20000;
    // Each source makes the parser recurse in another way: parentheses, prefix operators, nested
    // blocks, an elseif chain and tween braces. The elseif chain looks flat in the script, yet
    // each branch sits inside the one before it in the tree.
    const std::string sources[] = {
        "x = " + std::string(depth, '(') + "1" + std::string(depth, ')') + "\n",
        "x = " + std::string(depth, '-') + "1\n",
        [] { std::string s; for (int i = 0; i < depth; ++i) s += "if a\n"; return s; }(),
        "if a\n" + [] { std::string s; for (int i = 0; i < depth; ++i) s += "elseif b\n"; return s; }() + "end\n",
        "x = 1 in 2 tween " + std::string(depth, '{') + "linear" + std::string(depth, '}') + "\n",
    };
    for (const std::string& source : sources) {
        record_.reports.clear();
        auto result = ScriptParse::run(source, "deep.u", nullptr);
        // Exactly one error: giving up at the limit must end the parse. If each open level
        // reported its own failure on the way out, there would be thousands.
        EXPECT_EQ(result->error_count(), 1);
        ASSERT_FALSE(record_.reports.empty());
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // The rest of the message names the token at which the budget ran out, which differs from
        // source to source.
        EXPECT_EQ(record_.reports[0].message.rfind("syntax error: nesting too deep, at ", 0), 0u);
    }
    // Ordinary nesting is far inside the budget.
    auto nested = ScriptParse::run("x = " + std::string(100, '(') + "1" + std::string(100, ')') + "\n", "n.u", nullptr);
    EXPECT_EQ(nested->error_count(), 0);
}

// The texts of the kinds the grammar rarely raises, from their facts.
TEST(SyntaxErrorText, EveryExceptionKindReadsAsFoundAndExpected) {
    struct Case {
        ParserErrorFacts facts;
        const char* text;
    };
    // Builds the facts by hand, without a parse, so that kinds of exception that are hard to
    // provoke with a script can be tested. An expecting of 0 with an empty rule leaves the text
    // with nothing to name as expected.
    auto facts = [](int type, int found, const char* text, int expecting, const char* rule) {
        ParserErrorFacts f;
        f.exception_type = type;
        f.found_type = found;
        f.found_text = text;
        f.expecting = expecting;
        f.rule = rule;
        return f;
    };
    ParserErrorFacts set = facts(ANTLR3_MISMATCHED_SET_EXCEPTION, TOK_END, "end", 0, "");
    // The numbers 1 to 3 are ANTLR's reserved types and have no spelling in a script. The text has
    // to drop them, which leaves "'#undefine' or '#undef'".
    set.expecting_set = {1, 2, 3, TOK_HASH_UNDEFINE, TOK_HASH_UNDEF};
    ParserErrorFacts many = facts(ANTLR3_MISMATCHED_SET_EXCEPTION, NL, "\n", 0, "");
    // Adds the 13 types from 40 to 52, but the expected text names only the first eight, '&' to
    // '<<'. This row fixes the limit on how long a list of expectations may get.
    for (int type = TOK_BITWISE_AND; type <= TOK_DIV; ++type) many.expecting_set.push_back(type);
    ParserErrorFacts deep = facts(ANTLR3_RECOGNITION_EXCEPTION, IDENTIFIER, "x", 0, "");
    deep.message = "Nesting too deep";
    const Case cases[] = {
        {facts(ANTLR3_MISSING_TOKEN_EXCEPTION, NL, "\n", TOK_RPAREN, ""), "syntax error: found the end of the line, expected ')'"},
        {facts(ANTLR3_UNWANTED_TOKEN_EXCEPTION, TOK_END, "END", NL, ""), "syntax error: found 'END', expected the end of the line"},
        {facts(ANTLR3_MISMATCHED_TOKEN_EXCEPTION, STRING_CONSTANT, "\"a\"", IDENTIFIER, ""),
         "syntax error: found the string \"a\", expected an identifier"},
        {facts(ANTLR3_MISMATCHED_TOKEN_EXCEPTION, TOK_WITH, "with", TOK_HASH_END, ""),
         "syntax error: found 'with', expected '#end'"},
        {set, "syntax error: found 'end', expected one of '#undefine' or '#undef'"},
        {many, "syntax error: found the end of the line, expected one of '&', '==', '!=', '<', '<=', '>', '>=' or '<<'"},
        {facts(ANTLR3_EARLY_EXIT_EXCEPTION, INTEGER_CONSTANT, "5", 0, "tween_method"),
         "syntax error: found '5', expected an easing method"},
        {facts(ANTLR3_NO_VIABLE_ALT_EXCEPTION, TOK_BONE, "bone", 0, "no_such_rule"), "syntax error: unexpected 'bone'"},
        {facts(ANTLR3_FAILED_PREDICATE_EXCEPTION, kEndOfInputToken, "", 0, ""), "syntax error: unexpected the end of the file"},
        {facts(ANTLR3_MISMATCHED_TOKEN_EXCEPTION, IDENTIFIER, std::string(40, 'a').c_str(), NL, ""),
         "syntax error: found 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...', expected the end of the line"},
        {deep, "syntax error: nesting too deep, at 'x'"},
    };
    for (const Case& c : cases) EXPECT_EQ(parser_error_text(c.facts), c.text);
    // Types outside the language's tokens are never named (nor looked up in the name table).
    EXPECT_EQ(expected_token_text(5000), "");
    // TOK_STATEMENTS is a valid token number, but it exists only as a tree node and no script can
    // contain it, so there is no text to offer the author.
    EXPECT_EQ(expected_token_text(TOK_STATEMENTS), "");
}

TEST_F(ParserHost, ALexerUsingTheDisplayReportsItsErrorOnItsFile) {
    // The array includes the terminating zero, so its size less 1 is passed; otherwise the lexer
    // would meet a zero byte after the last line end.
    const char text[] = "a ? b\n";
    pANTLR3_INPUT_STREAM input = script_input_open(text, sizeof text - 1, "lexed.u");
    pQuorel1Lexer lexer = Quorel1LexerNew(input);
    // Sets the display hook on the lexer directly, without ScriptParse, so show_parse_error has to
    // work from the lexer's own state and find the file name through its input.
    lexer->pLexer->rec->displayRecognitionError = show_parse_error;
    pANTLR3_TOKEN_SOURCE source = TOKENSOURCE(lexer);
    // The loop body is empty on purpose. Errors are reported as a side effect of fetching tokens,
    // so the whole input must be pulled up to the end-of-file token.
    for (pANTLR3_COMMON_TOKEN t = source->nextToken(source); t->getType(t) != ANTLR3_TOKEN_EOF;
         t = source->nextToken(source)) {
    }
    // The lexer goes first because it reads from the input; closing the input before it would
    // leave it with a dangling pointer.
    lexer->free(lexer);
    input->close(input);
    ASSERT_EQ(record_.reports.size(), 1u);
    EXPECT_EQ(record_.reports[0].message, "syntax error: unexpected '?'");
    EXPECT_EQ(record_.reports[0].file, u"lexed.u");
}

// --- Registry call-backs ----------------------------------------------------------------------------

TEST_F(ParserHost, AClassDefinitionDeclaresItsClassInLowerCaseAndKeepsItInTheTree) {
    auto result = ScriptParse::run("define Object MyThing\n  method Draw()\n  end\nend define\n", "c.u", nullptr);
    ASSERT_EQ(result->error_count(), 0);
    // The list shows where the spelling changes: the base is looked up and the class and member
    // are declared in lower case, while the method node keeps "Draw". The class exists before its
    // member is declared, since the member needs record #0.
    EXPECT_EQ(record_.calls, (std::vector<std::string>{
                                 "find object",
                                 "class mything : #15 = #0",
                                 "member #0.draw (method)",
                                 "method Draw of #0",
                             }));
    pANTLR3_BASE_TREE definition = ast_child(result->tree(), 0);
    // The parser leaves the class record in the node's user pointer, so later steps can get from
    // the definition to its class without looking the name up again.
    EXPECT_EQ(definition->u, record_at(0));
    EXPECT_EQ(ast_text(ast_child(definition, 1)), "MyThing");
}

TEST_F(ParserHost, InstancesDeclareTheirClassesAndAMemberOnlyInsideAClass) {
    auto result = ScriptParse::run(
        "instance button Top\nend\n"
        "define object panel\n  instance Button Ok\n  end\nend\n", "i.u", nullptr);
    ASSERT_EQ(result->error_count(), 0);
    // Each instance declares two classes: one named after its class and derived from the found
    // record, then one named after the instance and derived from that. For Top these are #0 and
    // #1. Only Ok, inside panel, also adds a pointer member to its owner.
    EXPECT_EQ(record_.calls, (std::vector<std::string>{
                                 "find button",
                                 "class button : #15 = #0",
                                 "class Top : #0 = #1",
                                 "find object",
                                 "class panel : #15 = #2",
                                 "find button",
                                 "class button : #15 = #3",
                                 "class Ok : #3 = #4",
                                 "pointer #2.ok -> #3",
                             }));
    EXPECT_EQ(ast_child(result->tree(), 0)->u, record_at(0));
    pANTLR3_BASE_TREE inner = at(result->tree(), {1, 2, 0});
    // The instance node carries the first of its two records, the derived button #3, which is also
    // the target of the pointer member, and not #4 with the instance's own name.
    EXPECT_EQ(inner->u, record_at(3));
}

TEST_F(ParserHost, PropertiesDeclareEveryNameTheyDefine) {
    auto result = ScriptParse::run(
        "define object box\n"
        "  property int Width, height = 1, 2\n"
        "  property string Label\n    int Inner\n  end\n"
        "  int local_only\n"
        "  event On_Hit(int x)\n"
        "end\n"
        "method free()\nend\n", "p.u", nullptr);
    ASSERT_EQ(result->error_count(), 0);
    // What is absent matters too: "int local_only" inside the class causes no call, as it is not a
    // property. The block form does declare Inner beside Label, and the module-level method is
    // noted with a null class and declares no member.
    EXPECT_EQ(record_.calls, (std::vector<std::string>{
                                 "find object",
                                 "class box : #15 = #0",
                                 "member #0.width (Width)",
                                 "member #0.height (height)",
                                 "member #0.label (Label)",
                                 "member #0.inner (Inner)",
                                 "member #0.on_hit (event)",
                                 "event On_Hit of #0",
                                 "method free of null",
                             }));
}

// --- The loader's parse steps -----------------------------------------------------------------------

class CapturedLog : public ErrorLog::LogSink {
public:
    void write(int, const std::u16string& line) override {
        // The lock lets the log write from any thread while a test reads or clears the lines.
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    // Looks for the text inside each line, so a test need not know what the log puts before or
    // after the message.
    bool contains(const std::u16string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& line : lines_)
            if (line.find(text) != std::u16string::npos) return true;
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::u16string> lines_;
};

CapturedLog& captured_log() {
    // The static is initialised once, so the sink is added to the log a single time however many
    // tests ask for it. A second registration would record each line twice. The shared pointer
    // keeps it alive until the process ends.
    static std::shared_ptr<CapturedLog> sink = [] {
        auto s = std::make_shared<CapturedLog>();
        ErrorLog::instance()->add_sink(s);
        return s;
    }();
    return *sink;
}

class LoaderParseSteps : public ::testing::Test {
protected:
    // The sink is shared by all tests of the process, so it has to be emptied here, or a line
    // logged by an earlier test could satisfy a check in this one.
    void SetUp() override { captured_log().clear(); }
    // The switches are global and a failed assertion can leave a test early, so they are reset
    // here and not at the end of the test body.
    void TearDown() override {
        runtime_switches().show_ast = 0;
        runtime_switches().only_ast = 0;
    }
    IncludeContext includes_;
};

TEST_F(LoaderParseSteps, AScriptWithSyntaxErrorsIsRefused) {
    // The null result is what stops the loader. The errors themselves only reach the log: one line
    // for each, then the total, here 2 for the lines "print" and "x = a b".
    EXPECT_EQ(parse_for_compile("x = 1\nprint\nx = a b\n", "bad.u", includes_), nullptr);
    EXPECT_TRUE(captured_log().contains(u"bad.u(2) : syntax error: found the end of the line, expected an expression"));
    EXPECT_TRUE(captured_log().contains(u"2 error(s) detected, can't execute"));
    // Uses the same IncludeContext after the refused script, which shows that a failed parse
    // leaves nothing behind that blocks the next one.
    auto good = parse_for_compile("x = 1\n", "good.u", includes_);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(ast_child_count(good->tree()), 1);
}

TEST_F(LoaderParseSteps, ShowAstPrintsTheTreeAndOnlyAstStopsThere) {
    runtime_switches().show_ast = 1;
    EXPECT_NE(parse_for_compile("x = 1\n", "s.u", includes_), nullptr);
    EXPECT_TRUE(captured_log().contains(u"; TOK_STATEMENTS"));
    EXPECT_TRUE(captured_log().contains(u";          x"));

    // Cleared so that the checks below can be met only by the second parse.
    captured_log().clear();
    runtime_switches().show_ast = 0;
    runtime_switches().only_ast = 1;
    // Null here means "stop after printing" and not failure. The caller cannot tell the two apart
    // from the result, so the check that no error total was logged makes the difference.
    EXPECT_EQ(parse_for_compile("y = 2\n", "o.u", includes_), nullptr);
    EXPECT_TRUE(captured_log().contains(u";          y"));
    EXPECT_FALSE(captured_log().contains(u"error(s) detected"));
}

TEST_F(LoaderParseSteps, AMissingScriptFileIsReported) {
    EXPECT_EQ(parse_file_for_compile(u"/nonexistent/start.u", includes_), nullptr);
    EXPECT_TRUE(captured_log().contains(u"file '/nonexistent/start.u' not found."));
}

// --- One parse at a time ----------------------------------------------------------------------------

TEST(ParserConcurrency, ParsesOnSeveralThreadsDoNotMixTheirState) {
    // Each source contains ++ or --, which the parser moves out of the expression into nodes of
    // their own. An increment that leaked from one thread's parse into another's would therefore
    // change the dumped tree.
    const std::string sources[] = {"x = y++\nz = ++w\n", "define object a\n  property int p = q--\nend\n",
                                   "return a[i++], b--\n"};
    std::vector<std::vector<std::string>> expected;
    // The reference dumps are made before any thread starts and are only read afterwards, so the
    // threads can share them without a lock. The temporary parse lives until the end of the
    // statement, long enough for dump to copy its tree.
    for (const std::string& source : sources) expected.push_back(dump(parse(source)->tree()));

    std::vector<std::thread> threads;
    // One counter for each thread, so no two threads write to the same element and no lock is
    // needed.
    std::vector<int> mismatches(6, 0);
    for (int t = 0; t < 6; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs; the
        // other captured objects outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                // Shifts the sources so that neighbouring threads work on different ones: in round
                // 0, thread 0 takes source 0, thread 1 source 1, and thread 3 source 0 again.
                int which = (t + round) % 3;
                auto result = parse(sources[which]);
                // Mismatches are counted and checked after the join, which gives one result for
                // each thread instead of up to 200 failure messages.
                if (result->error_count() != 0 || dump(result->tree()) != expected[which]) ++mismatches[t];
            }
        });
    }
    // All threads have to be joined before the counters are read, as the join makes their writes
    // visible here.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 6; ++t) EXPECT_EQ(mismatches[t], 0) << t;
}

}  // namespace

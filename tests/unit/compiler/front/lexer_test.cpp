// The script lexer: token numbers, token choice on the edge cases that matter, channels and includes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compiler/front/include_context.h"
#include "compiler/front/script_lexer.h"
#include "compiler/front/script_tokens.h"

namespace {

// The token-name table of the language, index = token number.
const char* const kTokenNames[] = {
    "<invalid>", "<EOR>", "<DOWN>", "<UP>",
    "TOK_CONSTANT", "TOK_CONST", "TOK_DEFINE", "TOK_END", "TOK_INCLUDE", "TOK_INCLUDE_ONCE", "TOK_IF",
    "TOK_ELSEIF", "TOK_ELSE", "TOK_LOCAL", "TOK_LOOP", "TOK_EXITLOOP", "TOK_METHOD", "TOK_NOCONSUME",
    "TOK_RETURNS", "TOK_RETURN", "TOK_BYREF", "TOK_EVENT", "TOK_RAISE", "TOK_INSTANCE", "TOK_SWITCH",
    "TOK_CASE", "TOK_PROPERTY", "TOK_PRINT", "TOK_PRINTLN", "TOK_DELETE", "TOK_WITH",
    "TOK_COMMA",
    "TOK_OR", "TOK_XOR", "TOK_AND", "TOK_NOT",
    "TOK_LOGICAL_OR", "TOK_LOGICAL_AND", "TOK_BITWISE_OR", "TOK_BITWISE_EXCLUSIVE_OR", "TOK_BITWISE_AND",
    "TOK_EQ", "TOK_NE", "TOK_LT", "TOK_LE", "TOK_GT", "TOK_GE", "TOK_LSHIFT", "TOK_RSHIFT", "TOK_PLUS",
    "TOK_MINUS", "TOK_MUL", "TOK_DIV", "TOK_MOD", "TOK_INC", "TOK_DEC", "TOK_LOGICAL_NOT",
    "TOK_BITWISE_COMPLIMENT", "TOK_LPAREN", "TOK_RPAREN", "TOK_LBRACE", "TOK_RBRACE", "TOK_LSQUARE",
    "TOK_RSQUARE", "TOK_DOT", "TOK_ASSIGN", "TOK_ASSIGN_MUL", "TOK_ASSIGN_DIV", "TOK_ASSIGN_ADD",
    "TOK_ASSIGN_SUB", "TOK_ASSIGN_BITWISE_OR", "TOK_ASSIGN_BITWISE_AND", "TOK_COLON",
    "TOK_BOOL", "TOK_INT", "TOK_INT8", "TOK_INT16", "TOK_INT32", "TOK_INT64", "TOK_UINT", "TOK_UINT8",
    "TOK_UINT16", "TOK_UINT32", "TOK_UINT64", "TOK_REAL", "TOK_FLOAT", "TOK_REAL32", "TOK_DOUBLE",
    "TOK_REAL64", "TOK_STRING", "TOK_VAR", "TOK_VARIANT", "TOK_VEC2", "TOK_VEC3", "TOK_VEC4", "TOK_QUAT",
    "TOK_MAT3", "TOK_MAT4", "TOK_COLOR", "TOK_COLOUR", "TOK_DATETIME64", "TOK_TIME_UNIX", "TOK_VERTEX",
    "TOK_MESH_COMPONENT", "TOK_ANGLE32", "TOK_BONE", "TOK_VEC3_TRACK", "TOK_QUAT_TRACK", "TOK_BONE_WEIGHT",
    "TOK_HASH_OPTIMIZE", "TOK_HASH_NO_OPTIMIZE", "TOK_HASH_IF", "TOK_HASH_ELSE", "TOK_HASH_ELSEIF",
    "TOK_HASH_END", "TOK_HASH_DEFINE", "TOK_HASH_UNDEFINE", "TOK_HASH_UNDEF", "TOK_HASH_LINE_NUMBERS",
    "TOK_HASH_NO_LINE_NUMBERS",
    "TOK_TWEEN", "TOK_IN", "TOK_EVERY", "TOK_NONE", "TOK_LINEAR", "TOK_UNIFORM", "TOK_EASE_IN",
    "TOK_EASE_OUT", "TOK_EASE_BOTH", "TOK_EASE_IN_STRONG", "TOK_EASE_OUT_STRONG", "TOK_EASE_BOTH_STRONG",
    "TOK_ELASTIC_IN", "TOK_ELASTIC_OUT", "TOK_ELASTIC_BOTH", "TOK_BACK_IN", "TOK_BACK_OUT", "TOK_BACK_BOTH",
    "TOK_BOUNCE_IN", "TOK_BOUNCE_OUT", "TOK_BOUNCE_BOTH",
    "TOK_SELF",
    "TOK_LOCALS", "TOK_STATEMENTS", "TOK_TWEEN_METHODS", "TOK_TYPES", "TOK_PREFIX_POSTFIX", "TOK_EXPRS",
    "TOK_VARS", "TOK_DIM", "TOK_SET", "TOK_TYPE_DEFS", "TOK_UNARY_MINUS", "TOK_IDS",
    "NL", "STATEMENT_INCLUDE", "IDENTIFIER", "HEX_INTEGER_CONSTANT", "BIN_INTEGER_CONSTANT",
    "INTEGER_CONSTANT", "FLOAT_CONSTANT", "STRING_CONSTANT", "WS", "COMMENT", "LINE_COMMENT",
    "EscapeSequence", "OctalEscape", "HexEscape", "UnicodeEscape", "OctalDigit", "HexDigit",
};
// Both tables must have the same length, because the first test walks them with one index up to
// kScriptTokenCount. A token added to the grammar but not named here stops the build, before a
// test could read past the end of the shorter table.
static_assert(sizeof(kTokenNames) / sizeof(kTokenNames[0]) == kScriptTokenCount);

// A token as the tables below write it: its name, and for tokens whose text says more than the
// name, ":" and the text (line ends shown as \n).
std::string describe(const ScriptToken& token) {
    // The token type is the direct index into the name table. ANTLR's C runtime stores these names
    // as unsigned bytes, so they need the cast before they can become a std::string.
    std::string out = reinterpret_cast<const char*>(Quorel1ParserTokenNames[token.type]);
    switch (token.type) {
    case IDENTIFIER: case HEX_INTEGER_CONSTANT: case BIN_INTEGER_CONSTANT: case INTEGER_CONSTANT:
    case FLOAT_CONSTANT: case STRING_CONSTANT: case COMMENT: case LINE_COMMENT: case STATEMENT_INCLUDE:
        out += ":";
        // Only a line feed is rewritten. A carriage return stays as it is, which is why the row
        // for "// c\r\n" expects a real \r at the end of its comment text.
        for (char c : token.text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        break;
    default: break;
    }
    return out;
}

// Tokens of the hidden channel are described too, so blanks and comments appear in the expected
// strings. The separator goes in only once something has been written, so an input without tokens
// gives an empty string.
std::string describe_all(const ScriptTokens& lexed) {
    std::string out;
    for (const ScriptToken& token : lexed.tokens) out += (out.empty() ? "" : " ") + describe(token);
    return out;
}

// The error count is the lexer's own; no parser runs here. Callers that want only the tokens leave
// errors null. Without an IncludeContext there are no folders or once-list to work with, so the
// tests that carry out includes pass one.
std::string lex(const std::string& text, int* errors = nullptr, IncludeContext* includes = nullptr) {
    ScriptTokens lexed = lex_script(text, "test.u", includes);
    if (errors != nullptr) *errors = lexed.lexer_errors;
    return describe_all(lexed);
}

}  // namespace

TEST(LexerTokens, NumbersAndNamesFollowTheSharedTable) {
    // The walk starts at 0 to cover the reserved names before the first real token as well. STREQ
    // compares the characters; comparing the two pointers would fail even for equal names.
    for (int type = 0; type < kScriptTokenCount; ++type)
        EXPECT_STREQ(reinterpret_cast<const char*>(Quorel1ParserTokenNames[type]), kTokenNames[type]) << type;
    // The numbers the code generator switches on are those of the table.
    EXPECT_EQ(TOK_CONSTANT, 4);
    // Matching names alone do not prove that the constants have the same numbers, so samples are
    // spread across the table. A token inserted early shifts what follows: one extra keyword
    // before the comma would turn 31 into 32 and move the later samples too.
    EXPECT_EQ(TOK_COMMA, 31);
    EXPECT_EQ(TOK_LOGICAL_OR, 36);
    EXPECT_EQ(TOK_COLON, 72);
    EXPECT_EQ(TOK_DATETIME64, 100);
    EXPECT_EQ(TOK_HASH_NO_LINE_NUMBERS, 119);
    EXPECT_EQ(TOK_SELF, 141);
    EXPECT_EQ(TOK_IDS, 153);
    EXPECT_EQ(NL, 154);
    EXPECT_EQ(LINE_COMMENT, 164);
    EXPECT_EQ(HexDigit, 170);
}

TEST(LexerTokens, EdgeCasesLexAsTheLanguageSays) {
    struct Case {
        const char* text;
        const char* tokens;  // null: not compared (what follows an error is the runtime's recovery)
        bool error;
    };
    // Two rules explain many rows. An operator pair that has no token of its own splits, so "||="
    // gives TOK_LOGICAL_OR and TOK_ASSIGN while "/=" is one token. And text consumed before an
    // error yields no token: "1e+3" commits to a float at the "e", fails at the "+", and leaves
    // only the integer 3.
    const Case cases[] = {
        // Keywords: whole words, any letter case.
        {"Else ELSE else", "TOK_ELSE WS TOK_ELSE WS TOK_ELSE", false},
        {"ElseIf Else If", "TOK_ELSEIF WS TOK_ELSE WS TOK_IF", false},
        {"int8 int9 endx elseifx", "TOK_INT8 WS IDENTIFIER:int9 WS IDENTIFIER:endx WS IDENTIFIER:elseifx", false},
        {"end if", "TOK_END WS TOK_IF", false},
        {"datetime datetime64", "TOK_DATETIME64 WS IDENTIFIER:datetime64", false},
        {"$x _ a$b 9_", "IDENTIFIER:$x WS IDENTIFIER:_ WS IDENTIFIER:a$b WS INTEGER_CONSTANT:9 IDENTIFIER:_", false},
        // Operators take their longest form.
        {"<= <<= ||=", "TOK_LE WS TOK_LSHIFT TOK_ASSIGN WS TOK_LOGICAL_OR TOK_ASSIGN", false},
        {"%= ^= ~= --=", "TOK_MOD TOK_ASSIGN WS TOK_BITWISE_EXCLUSIVE_OR TOK_ASSIGN WS TOK_BITWISE_COMPLIMENT "
                         "TOK_ASSIGN WS TOK_DEC TOK_ASSIGN", false},
        {"a/=b/c", "IDENTIFIER:a TOK_ASSIGN_DIV IDENTIFIER:b TOK_DIV IDENTIFIER:c", false},
        // Numbers commit early.
        {"0x1F", "HEX_INTEGER_CONSTANT:0x1F", false},
        {"0xG", nullptr, true},
        {"0b101", "BIN_INTEGER_CONSTANT:0b101", false},
        {"0b2", nullptr, true},
        {"00x", "INTEGER_CONSTANT:00 IDENTIFIER:x", false},
        {"12x 10x5", "INTEGER_CONSTANT:12 IDENTIFIER:x WS INTEGER_CONSTANT:10 IDENTIFIER:x5", false},
        {"1.5e-3", "FLOAT_CONSTANT:1.5e-3", false},
        {"1e+3", "INTEGER_CONSTANT:3", true},
        {"1.5.2", "FLOAT_CONSTANT:1.5 TOK_DOT INTEGER_CONSTANT:2", false},
        {"1..2", "INTEGER_CONSTANT:2", true},
        {".5", "TOK_DOT INTEGER_CONSTANT:5", false},
        // Directives commit as soon as only one can follow.
        {"#endif", "TOK_HASH_END TOK_IF", false},
        {"#elsex", "TOK_HASH_ELSE IDENTIFIER:x", false},
        {"#undefx", "TOK_HASH_UNDEF IDENTIFIER:x", false},
        {"#en\n", nullptr, true},
        {"#els", nullptr, true},
        // Comments: ";" and "//" run to the line end, which stays a token; block comments span lines.
        {"a = 1 ; note\n", "IDENTIFIER:a WS TOK_ASSIGN WS INTEGER_CONSTANT:1 WS LINE_COMMENT:; note NL", false},
        {"// c\r\n", "LINE_COMMENT:// c\r NL", false},
        {"a/* x\n y */b", "IDENTIFIER:a COMMENT:/* x\\n y */ IDENTIFIER:b", false},
        // Line ends: LF or CR LF; a CR alone is an error.
        {"\n\r\n", "NL NL", false},
        {"a\rb", nullptr, true},
        // Strings: three quote styles, escapes, line ends inside.
        {"'a\"b' \"a\\\"b\"", "STRING_CONSTANT:'a\"b' WS STRING_CONSTANT:\"a\\\"b\"", false},
        {"`two\nlines`", "STRING_CONSTANT:`two\\nlines`", false},
        {"\"\\x41\\u20AC\\101\\n\"", "STRING_CONSTANT:\"\\x41\\u20AC\\101\\n\"", false},
        {"\"open", nullptr, true},
        {"\"\\xG\"", nullptr, true},
        // Characters that begin no token.
        {"a ? b", nullptr, true},
        {"\xC3\xA9", nullptr, true},
        // INCLUDE not followed by a blank is a keyword token the parser refuses.
        {"include\n", "TOK_INCLUDE NL", false},
        {"include_once", "TOK_INCLUDE_ONCE", false},
        {"include x", nullptr, true},
    };
    for (const Case& c : cases) {
        int errors = 0;
        std::string tokens = lex(c.text, &errors);
        // The braces matter: the gtest macros expand to an if with an else, which would otherwise
        // make the pairing of this if ambiguous to compilers that warn about it.
        if (c.tokens != nullptr) { EXPECT_EQ(tokens, c.tokens) << c.text; }
        // Only the presence of an error is compared, not the number, since one bad character may
        // lead to further errors while the lexer recovers.
        EXPECT_EQ(errors > 0, c.error) << c.text;
    }
}

TEST(LexerTokens, TokensKeepTheirTextLineAndColumnAsWritten) {
    ScriptTokens lexed = lex_script("Print x\n  END If\n", "pos.u", nullptr);
    // Ten tokens, because each blank is a WS token of its own: Print, WS, x, NL, WS, WS, END, WS,
    // If, NL. That puts END at index 6. The check is fatal because the lines below index into the
    // list.
    ASSERT_EQ(lexed.tokens.size(), 10u);
    const ScriptToken& print = lexed.tokens[0];
    EXPECT_EQ(print.type, TOK_PRINT);
    EXPECT_EQ(print.text, "Print");
    EXPECT_EQ(print.line, 1);
    EXPECT_EQ(print.column, 0);
    EXPECT_EQ(print.channel, 0);
    EXPECT_EQ(print.source, "pos.u");
    const ScriptToken& blank = lexed.tokens[1];
    EXPECT_EQ(blank.type, WS);
    // Blanks stay in the token list but on the hidden channel, whereas Print above is on channel
    // 0. A reader of the list has to look at the channel and not assume that each entry is meant
    // for the grammar.
    EXPECT_EQ(blank.channel, HIDDEN);
    const ScriptToken& end = lexed.tokens[6];
    EXPECT_EQ(end.type, TOK_END);
    EXPECT_EQ(end.line, 2);
    EXPECT_EQ(end.column, 2);
}

// Gives each test an empty folder on disk and an IncludeContext based on it. gtest builds a new
// fixture object for each test, so neither files nor the once-list carry over from one test to the
// next.
class LexerIncludes : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Within one process the tests run one after another and can share the name.
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorel_lexer_includes_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "lib");
        context_.set_base_folder(folder_.u16string());
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the test that links one
    // folder to another cleans up correctly as well.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The folder part of name must exist already, since ofstream creates no folders. SetUp makes
    // "lib"; a test that needs others creates them first. Binary mode keeps the line ends exactly
    // as the test wrote them.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    std::filesystem::path folder_;
    IncludeContext context_;
};

TEST_F(LexerIncludes, IncludedTokensFollowTheHiddenIncludeLine) {
    write("lib/one.u", "a\n");
    std::string tokens = lex("include \"lib/one.u\" /* c */ // note\nb\n", nullptr, &context_);
    // The include token swallows its whole line, with the comments and the line end, so no NL
    // follows it. The NL after "a" comes from one.u, the one after "b" from the main text.
    EXPECT_EQ(tokens, "STATEMENT_INCLUDE:include \"lib/one.u\" /* c */ // note\\n IDENTIFIER:a NL IDENTIFIER:b NL");

    ScriptTokens lexed = lex_script("include 'lib/one.u'\n", "main.u", &context_);
    ASSERT_EQ(lexed.tokens.size(), 3u);
    EXPECT_EQ(lexed.tokens[0].channel, HIDDEN);
    // The source of an included token is the name as the include line wrote it, not the resolved
    // path, and its line number starts again at 1 in the included file.
    EXPECT_EQ(lexed.tokens[1].source, "lib/one.u");
    EXPECT_EQ(lexed.tokens[1].line, 1);
}

TEST_F(LexerIncludes, IncludeOnTheLastLineWithoutLineEndIsCarriedOut) {
    write("one.u", "a\n");
    // The main text ends right after the closing quote, so the last NL in the expected string can
    // only come from one.u.
    EXPECT_EQ(lex("b\ninclude `one.u`", nullptr, &context_),
              "IDENTIFIER:b NL STATEMENT_INCLUDE:include `one.u` IDENTIFIER:a NL");
}

TEST_F(LexerIncludes, IncludeOnceReadsAFileOnceIncludeEveryTime) {
    write("one.u", "a\n");
    const char* text = "include_once \"one.u\"\ninclude_once \"one.u\"\ninclude \"one.u\"\ninclude \"one.u\"\n";
    ScriptTokens lexed = lex_script(text, "main.u", &context_);
    int identifiers = 0;
    for (const ScriptToken& token : lexed.tokens) identifiers += token.type == IDENTIFIER;
    // Four include lines give three reads: the first include_once reads the file, the second is
    // skipped, and both plain includes read it again although it is already on the once-list.
    EXPECT_EQ(identifiers, 3);
    // The once-list belongs to the layer, so it outlives one lexing.
    EXPECT_FALSE(context_.mark_included_once(u"one.u"));
}

// The identifiers the lexing of text gives, in order, space-separated.
std::string identifiers_of(const std::string& text, IncludeContext* context) {
    std::string out;
    for (const ScriptToken& token : lex_script(text, "main.u", context).tokens)
        if (token.type == IDENTIFIER) out += (out.empty() ? "" : " ") + token.text;
    return out;
}

TEST_F(LexerIncludes, IncludeOnceKnowsAFileUnderEverySpellingOfItsPath) {
    write("lib/a.u", "a\n");
    std::filesystem::create_directory_symlink(folder_ / "lib", folder_ / "linked");
    const char* const spellings[] = {"./lib/a.u", "lib//a.u", "lib/../lib/a.u", "lib\\a.u", "linked/a.u"};
    for (const char* spelling : spellings) {
        // A new context for each spelling starts with an empty once-list. With a shared one the
        // first "lib/a.u" would already be skipped from the second round on, and the expected "a"
        // would be missing.
        IncludeContext context;
        context.set_base_folder(folder_.u16string());
        std::string text = "include_once \"lib/a.u\"\ninclude_once \"" + std::string(spelling) + "\"\n";
        // One "a" means the second include_once was recognised as the same file; a spelling taken
        // for a new file would give "a a". The spelling "linked/a.u" matches only if symbolic
        // links are resolved.
        EXPECT_EQ(identifiers_of(text, &context), "a") << spelling;
        // The absolute path and the base folder's own spelling lead to the same file too.
        EXPECT_FALSE(context.mark_path_included_once((folder_ / "lib" / "a.u").u16string())) << spelling;
        // The skipped include leaves no trace in the list of files read: it holds one entry, the
        // absolute path, whichever spelling came second.
        EXPECT_EQ(context.files_read(), std::vector<std::u16string>{(folder_ / "lib" / "a.u").u16string()});
    }
}

TEST_F(LexerIncludes, NamesAreLookedForBesideTheIncludingFileThenTheMainScriptThenTheSearchFolders) {
    // main.u (in the base folder) includes apps/data/catalog.u, whose names are relative to apps/data.
    std::filesystem::create_directories(folder_ / "apps" / "data");
    std::filesystem::create_directories(folder_ / "apps" / "common");
    std::filesystem::create_directories(folder_ / "search1");
    std::filesystem::create_directories(folder_ / "search2");
    // None of these four names is resolved in the same way: the first two are found beside
    // catalog.u, the third beside the main script, and the last in a search folder.
    write("apps/data/catalog.u",
          "include \"../common/endpoint.u\"\ninclude \"own.u\"\ninclude \"main_only.u\"\ninclude \"searched.u\"\n");
    write("apps/common/endpoint.u", "endpoint\n");
    write("apps/data/own.u", "own_beside_catalog\n");
    write("own.u", "own_beside_main\n");
    write("main_only.u", "main_only\n");
    write("search1/searched.u", "first_search_folder\n");
    write("search2/searched.u", "second_search_folder\n");
    write("search2/later.u", "later\n");
    // A decoy: main_only.u also exists beside the main script, and that copy has to win over the
    // one in the first search folder. The two own.u files and the two searched.u files test the
    // other precedences in the same way.
    write("search1/main_only.u", "main_only_in_search_folder\n");
    context_.set_search_folders({(folder_ / "search1").u16string(), (folder_ / "search2").u16string()});
    // The name "own.u" is asked for twice with different results. Inside catalog.u it means
    // apps/data/own.u; back in the main text it means the one in the base folder, so the including
    // file's folder must be dropped once that file ends.
    EXPECT_EQ(identifiers_of("include \"apps/data/catalog.u\"\ninclude \"own.u\"\ninclude \"later.u\"\n", &context_),
              "endpoint own_beside_catalog main_only first_search_folder own_beside_main later");
}

TEST_F(LexerIncludes, NestedIncludesAndAMissingFile) {
    write("outer.u", "include \"inner.u\"\no\n");
    write("inner.u", "i\n");
    // The tokens of inner.u come before the "o" of outer.u, at the place of the include line. The
    // missing file leaves just its hidden include token, and lexing goes on with "z".
    EXPECT_EQ(lex("include \"outer.u\"\ninclude \"missing.u\"\nz\n", nullptr, &context_),
              "STATEMENT_INCLUDE:include \"outer.u\"\\n STATEMENT_INCLUDE:include \"inner.u\"\\n IDENTIFIER:i NL "
              "IDENTIFIER:o NL STATEMENT_INCLUDE:include \"missing.u\"\\n IDENTIFIER:z NL");
}

TEST_F(LexerIncludes, AFileIncludingItselfStops) {
    write("self.u", "include \"self.u\"\nx\n");
    ScriptTokens lexed = lex_script("include \"self.u\"\n", "main.u", &context_);
    int identifiers = 0;
    for (const ScriptToken& token : lexed.tokens) identifiers += token.type == IDENTIFIER;
    // Each opened copy of self.u includes itself before its "x", so the x tokens appear only as
    // the copies end, one for each. A count of kMaxDepth means the limit counts included files
    // without the main text, and the refused include adds nothing.
    EXPECT_EQ(identifiers, IncludeStreams::kMaxDepth);
}

TEST_F(LexerIncludes, NamesAreResolvedInTheBaseFolder) {
    // Backslashes become slashes before the name is joined to the base folder. An absolute name is
    // left alone, and a context without a base folder returns the name unchanged.
    EXPECT_EQ(context_.resolve(u"lib\\one.u"), folder_.u16string() + u"/lib/one.u");
    EXPECT_EQ(context_.resolve(u"/abs/one.u"), u"/abs/one.u");
    IncludeContext here;
    EXPECT_EQ(here.resolve(u"one.u"), u"one.u");
    // Only regular files are read: a device could block or never end.
    std::string bytes;
    EXPECT_FALSE(IncludeContext::read_regular_file(u"/dev/zero", bytes));
    EXPECT_FALSE(IncludeContext::read_regular_file(folder_.u16string(), bytes));
}

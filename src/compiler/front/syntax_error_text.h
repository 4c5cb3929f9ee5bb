// The texts of syntax errors: what was found and what the language expected there.
//
// The error display (parse_errors.cpp) gathers the facts of one error from the parser runtime's
// exception; the functions here only turn those facts into one line, so that every kind of error
// reads the same way: "syntax error: found 'none', expected an identifier ('none' is a reserved
// word)". Token types are the numbers of script_tokens.h.
#pragma once

#include <string>
#include <vector>

// The type of the token at the end of the input (the runtime's end-of-input type as a signed number).
constexpr int kEndOfInputToken = -1;

// One error of the parser.
struct ParserErrorFacts {
    int exception_type = 0;          // the runtime's exception type (ANTLR3_..._EXCEPTION)
    int found_type = 0;              // the token found; kEndOfInputToken at the end of the input
    std::string found_text;          // as written
    int before_found_type = 0;       // in a choice made on two tokens, the first (0 when the found token is the first)
    int expecting = 0;               // the token a mismatch expected (0: none given; may be kEndOfInputToken)
    std::vector<int> expecting_set;  // the tokens a mismatched set expected
    std::string rule;                // the grammar rule that failed ("" when the runtime reported by itself)
    std::string message;             // the runtime's own text ("Nesting too deep"), else empty
};

// One error of the lexer.
struct LexerErrorFacts {
    bool at_end = false;  // the input ended inside a token
    // The input from where the failing token began: up to the end when at_end, else up to and with
    // the character that did not fit; on one line, and cut after a few dozen bytes.
    std::string text;
};

// "syntax error: found X, expected Y" and its variants, for the parser.
std::string parser_error_text(const ParserErrorFacts& facts);
// "syntax error: found the end of the file, expected '"' to close the string" and the like.
std::string lexer_error_text(const LexerErrorFacts& facts);

// How a message names an expected token type: "an identifier", "')'", "'end'", "the end of the
// line"; empty for a type outside the language's tokens.
std::string expected_token_text(int type);
// How a message names a found token: "'none'", "the end of the line", "the end of the file".
std::string found_token_text(int type, const std::string& text);

// One parse of one script text: the front end's entry point.
//
// ScriptParse::run lexes and parses a text (with its include files) into a syntax tree and counts
// the syntax errors, which are reported through show_parse_error as they are met. The object owns
// everything the tree is made of (text, input streams, lexer, token stream, parser and its tree
// adaptor), so the tree lives exactly as long as it: generate code from the tree, then destroy the
// parse. Parses run one at a time in the process (the parser's state is process-wide); run waits
// for any other lexing to end.
//
// Lexer errors (characters that begin no token, an unterminated string ...) are reported the same
// way and counted apart: the lexer skips what it could not read, so a loader refuses those too.
#pragma once

#include <memory>
#include <string>

#include <antlr3.h>

class IncludeContext;

class ScriptParse {
public:
    // Parses text, its input stream named name (UTF-8; a file's path, or "eval"). Include names are
    // resolved and read through includes (null: every include file is reported missing). Null only
    // when the parser objects cannot be made (out of memory).
    static std::unique_ptr<ScriptParse> run(std::string text, const std::string& name, IncludeContext* includes);

    ~ScriptParse();
    ScriptParse(const ScriptParse&) = delete;
    ScriptParse& operator=(const ScriptParse&) = delete;

    // The script's statement list, ^(TOK_STATEMENTS statement*).
    pANTLR3_BASE_TREE tree() const { return tree_; }
    // Syntax errors of the parser: a script with any is not compiled.
    int error_count() const;
    // Errors of the lexer: the text it skipped is missing from the tree.
    int lexer_error_count() const;

private:
    ScriptParse() = default;

    struct Parts;
    std::unique_ptr<Parts> parts_;
    pANTLR3_BASE_TREE tree_ = nullptr;
};

// The token listing of a script text: what the lexer makes of it, hidden tokens included.
//
// Used to check the lexer and to look at what a script lexes into; parsing does not go through it.
#pragma once

#include <string>
#include <vector>

class IncludeContext;

struct ScriptToken {
    int type = 0;         // token number (script_tokens.h)
    int channel = 0;      // 0 default, 99 hidden
    std::string text;     // as written
    int line = 0;         // 1-based
    int column = 0;       // 0-based position in the line
    std::string source;   // name of the stream it came from (an include file's name inside one)
};

struct ScriptTokens {
    std::vector<ScriptToken> tokens;  // up to, not including, the end of input
    int lexer_errors = 0;             // reported by the lexer on the standard error stream
};

// Lexes text as a script named name would be lexed for parsing, includes carried out through
// includes (null: every include file is reported missing). Waits for any other lexing to end.
ScriptTokens lex_script(const std::string& text, const std::string& name, IncludeContext* includes);

// The block statement an input left open: when the input ends where an 'end' was expected, the
// message names the statement that wanted it, on its own line, rather than the end of the file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One token of the parsed input as far as nesting goes.
struct NestingToken {
    int type = 0;     // token type (script_tokens.h)
    int line = 0;
    size_t file = 0;  // an index the caller gives each file the tokens came from
    std::string text; // as written
};

// The position in tokens of the innermost block statement whose 'end' never came: 'define', 'if',
// 'loop', 'method', 'instance', 'switch', 'with', a 'property' with a body, '#if'. A statement is
// told by its first token after a line end; 'end' (and '#end') at the start of a statement closes the
// innermost block. npos when every block was closed.
size_t innermost_open_block(const std::vector<NestingToken>& tokens);

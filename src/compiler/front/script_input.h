// Input streams of script text for the lexer.
//
// A script is lexed from an 8-bit stream over its bytes, in place (the bytes are not copied and must
// outlive the stream and every token and tree node made from it). Look-ahead is upper-cased for the
// ASCII letters a to z only, whatever the process locale, so keywords match in any letter case while
// tokens keep the text as written.
#pragma once

#include <cstddef>

#include <antlr3.h>

// A stream over size bytes at bytes, named name (UTF-8; copied). Null when it cannot be made.
// Close it with stream->close(stream) once nothing made from it is used any more.
pANTLR3_INPUT_STREAM script_input_open(const char* bytes, size_t size, const char* name);

// The token numbers of the script language (TOK_IF, IDENTIFIER, NL ...) for C++ code.
//
// The numbers are those of the shared vocabulary Quorel1Vocabulary.tokens, which the generated
// lexer and parser were built with; the code generator switches on them. The generated header
// defines them as macros with short names (NL, WS, IDENTIFIER ...), so include this only in the
// sources that walk tokens or trees. It also drops the C library's EOF macro; this header puts it
// back.
#pragma once

#include <cstdio>

#include "Quorel1Parser.h"

#ifndef EOF
#define EOF (-1)
#endif

// Number of entries of the token-name table: 0 to the last fragment token.
constexpr int kScriptTokenCount = 171;

// The token-name table of the generated parser (index = token number).
extern "C" pANTLR3_UINT8 Quorel1ParserTokenNames[];

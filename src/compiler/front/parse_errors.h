// The error display of the script parser: how syntax errors reach the log.
//
// The parse installs show_parse_error as its recognizer's error display. For the recognizer's
// current exception it reports, at level 8 through the host's report operation (ParserHostOps,
// written "file(line) : message" by default), a position line ("<message>, at <EOF>" or
// "<message>, at offset <column>"; none for a lexer) and a kind line naming the exception type
// ("ANTLR3_MISMATCHED_TOKEN_EXCEPTION expected <token>", "ANTLR3_NO_VIABLE_ALT_EXCEPTION", ...,
// "OTHER_EXCEPTION"). For a mismatched set it also writes the expected tokens (at most eight) to the
// standard error stream. Each error is counted once: the runtime's error report adds it to the
// recognizer's error count before it calls the display, so the display itself does not count.
#pragma once

#include <antlr3.h>

extern "C" void show_parse_error(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* token_names);

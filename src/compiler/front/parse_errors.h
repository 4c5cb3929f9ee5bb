// The error display of the script parser and lexer: how syntax errors reach the log.
//
// A parse installs show_parse_error as the error display of its parser and of its lexer. For the
// recognizer's current exception it reports one line at level 8 (error) through the host's report
// operation (ParserHostOps, written "file(line) : message" by default), positioned at the file and
// line of the token the error is about: "syntax error: found 'none', expected an identifier ('none'
// is a reserved word)", "syntax error: found the end of the file, expected 'elseif', 'else' or
// 'end'", "syntax error: found the end of the file, expected '\"' to close the string" (a lexer
// error at the end of the input is reported on the line where its token began). What was expected
// comes from the exception (the token a mismatch wanted) or from the grammar rule that failed
// (parse_failing_rule). Each error is counted once: the runtime's error report adds it to the
// recognizer's error count before it calls the display, so the display itself does not count.
#pragma once

#include <antlr3.h>

extern "C" void show_parse_error(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* token_names);

// The script native that reads the program's standard input line by line without ever blocking: a
// test driver or a stand-in peer can feed a running program commands while its frames go on.
//
// The first call starts one reader thread on the input; it splits what arrives into lines (a "\r"
// before the "\n" dropped, UTF-8 decoded) and keeps them, in order, until the script takes them.
// The thread ends at the end of the input; the lines read before it stay to be taken.
#pragma once

#include "support/values/string_utils.h"

// Starts the reader on the file descriptor instead of standard input, when no reader runs yet; true
// when this call started it. Tests feed the native through a pipe with it.
bool start_input_line_reader(int fd);

extern "C" {
// () -> the oldest line of input that arrived and was not taken yet, without its line end; null
// (the empty text) when none is waiting. Empty lines are skipped.
string* read_input_line__PZ6string__v();
}

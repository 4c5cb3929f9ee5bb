// Splitting a command line into arguments by the rules programs of the original platform follow,
// so that command lines written for it (quoted paths, escaped quotes) mean the same here.
#pragma once

#include <string>
#include <vector>

// The arguments of a command line:
// - the first (the program) runs to the next space or tab, or, when it starts with '"', to the next
//   '"' (backslashes are plain characters in it);
// - the others are separated by spaces and tabs outside quotes; 2n backslashes before '"' give n
//   backslashes and the quote opens or closes quoting, 2n+1 give n backslashes and a literal '"';
//   other backslashes are literal; inside quotes "" gives a literal '"'.
// Empty for an empty or blank line.
std::vector<std::u16string> split_command_line(const std::u16string& line);

// Hands the runtime's LLVM arguments (the log file of pass timing, pass timing itself) to LLVM's
// own option parser. Kept apart so that one small file includes LLVM's headers.
#pragma once

#include <string>
#include <vector>

// Parses the arguments (the first being the program name) with LLVM's option parser under the
// given overview text. Errors are reported on standard error and never end the process. Call at
// most once per process.
void parse_llvm_arguments(const std::vector<std::string>& arguments, const char* overview);

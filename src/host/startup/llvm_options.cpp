#include "host/startup/llvm_options.h"

#include <llvm/Support/CommandLine.h>
#include <llvm/Support/raw_ostream.h>

void parse_llvm_arguments(const std::vector<std::string>& arguments, const char* overview) {
    std::vector<const char*> argv;
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    // With an error stream given, LLVM reports a bad argument and returns instead of exiting.
    llvm::cl::ParseCommandLineOptions(static_cast<int>(argv.size()), argv.data(), overview, &llvm::errs());
}

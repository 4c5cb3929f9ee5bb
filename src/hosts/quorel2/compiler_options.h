// The development host's own command-line options: the compiler's include folders, the dependency
// file of a compile, and the help text. The runtime options every program takes (the renderer, the
// output, --compile, the switches) are the runtime's (host/startup/runtime_options.h); these are
// taken out of the argument vector before the runtime sees it, so a compiled program never knows them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct CompilerOptions {
    std::vector<std::u16string> include_folders;  // absolute, in the order given
    std::string depfile;                          // absolute; empty: none is written
    std::string depfile_target;                   // as given; empty: the --compile file
    bool help = false;
    bool failed = false;  // an option lacked its value (reported on standard error)
};

// Takes the host's options out of argv among the runtime options in front of the start script
// (arguments after it are the program's and stay): "-I DIR" or "-IDIR" (repeatable), "--depfile
// FILE", "--depfile-target NAME" (each also as "--name=value"), "--help" or "-h". argc shrinks by
// what was taken and argv keeps the rest in order. Relative folders and files are made absolute
// against the working folder now, since the start-up moves into the start script's folder.
CompilerOptions take_compiler_options(int& argc, char** argv);

// Prints the usage of quorel2: its own options and every runtime option.
void print_quorel2_help(std::FILE* out);

// Writes the rule "TARGET: FILE..." a make-style build reads the dependencies of TARGET from (spaces,
// '#' and '$' escaped, one file a line); false, after a message on standard error, when the file
// cannot be written.
bool write_dependency_file(const std::string& path, const std::string& target, const std::vector<std::u16string>& files);

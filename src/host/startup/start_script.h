// Finding the script a program starts from and the folder it runs in.
//
// The start script is the first program argument after the runtime options when its extension is
// ".qrl", ".qrb" or ".u" (any case); otherwise "start.qrl" when that file is in the working folder,
// else "start.u". A script that is not a URL is run from its own folder under its bare file name.
#pragma once

#include <string>

// The start script named by argv[*index] (the first argument the option parser left), with
// backslashes turned into slashes; *index moves past it. One argument beginning with "-psn_" (any
// case) is stepped over first. Empty, *index after any "-psn_" argument, when the argument is
// missing or has another extension.
std::u16string start_script_from_arguments(int argc, char* const* argv, int* index);

// "start.qrl" when a regular file of that name is in the working folder, else "start.u".
std::u16string default_start_script();

// Whether the extension of the path is one of the listed ones (each with its dot, lower case),
// compared without regard to case.
bool has_extension(const std::u16string& path, std::initializer_list<const char16_t*> extensions);

// Changes the working folder to the script's folder and returns the name to load it by: the bare
// file name after a successful change; the script unchanged for a URL, or after a failed change,
// which is logged at level 7 as "Unable to change to directory '<folder>', errno=<n>". A script
// without a folder keeps the working folder; one directly under "/" runs from "/".
std::u16string enter_start_script_folder(const std::u16string& script);

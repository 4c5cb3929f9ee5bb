// Reading the one-line attribute files of the kernel's /sys and /proc trees.
#pragma once

#include <string>

// The file's first line without its line end; empty when the file cannot be read.
std::string read_first_line(const std::string& path);

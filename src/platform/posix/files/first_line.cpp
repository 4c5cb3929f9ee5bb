/*
 * Opens the file on each call; a failed open yields "".
 */
#include "platform/posix/files/first_line.h"

#include <fstream>

std::string read_first_line(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

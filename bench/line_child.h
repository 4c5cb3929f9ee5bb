// A program a bench runs beside itself and talks to while it runs: its standard output read line by
// line (or thrown away), its standard input a pipe the bench writes (or /dev/null). For the benches
// that time the moment a program prints a line, which run_child, reading the output only at the
// exit, cannot tell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

struct LineChild {
    pid_t pid = -1;
    int in = -1;   // the write end of its standard input, -1 when that is /dev/null
    int out = -1;  // the read end of its standard output, -1 when that is /dev/null
    std::string pending;  // output read and not yet taken as lines
};

// Spawns argv[0] (a path) with the arguments and this process's environment; false when the spawn
// or a pipe failed.
bool start_line_child(LineChild& child, const std::vector<std::string>& argv, bool write_input, bool read_output);

// Reads until a line arrives that equals `line` (whole) or starts with it (!whole); false at the
// end of the output or after hang_ms.
bool wait_for_line(LineChild& child, const std::string& line, bool whole, int hang_ms);

// As above for a line starting with `prefix`, which it hands back in `line` (the figures a program
// prints after the prefix).
bool wait_for_line_text(LineChild& child, const std::string& prefix, int hang_ms, std::string* line);

// Writes the text to its standard input; false when not all of it was written.
bool write_to(LineChild& child, const std::string& text);

// Ends the program: SIGTERM first when `gently` (as its window closing would, so that it closes
// what it holds), SIGKILL at once or after hang_ms otherwise; reaps it and closes the pipes.
void end_line_child(LineChild& child, bool gently, int hang_ms);

}  // namespace bench

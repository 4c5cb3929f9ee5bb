// Starting other programs and waiting for them, without a shell.
//
// The program is started directly (never through a shell, so no text of the command line is
// interpreted beyond the splitting into arguments) and inherits only standard input, output and
// error: every other descriptor of this process is closed in the child.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Starts the program args[0] with the arguments in folder (the current one when empty). A program
// named without a folder is looked for in PATH; one ending in ".exe" (that does not exist where it
// is given, or is given without folder) is taken as its lower-case name without ".exe".
// The process id, or -1 when it could not be started.
int32_t spawn_program(const std::vector<std::u16string>& args, const std::u16string& folder);
// Waits until the child has ended without reaping it, so that its process id is not reused while
// the caller still holds it; false when it is not this process's child.
bool wait_for_child_end(int32_t pid);
// Reaps an ended child (waiting for its end first); its exit status, or -1 when it is not this
// process's child.
int32_t reap_child(int32_t pid);
// Asks the child to end (SIGTERM); false when it is gone already.
bool ask_child_to_end(int32_t pid);

// A private X server for the benches that measure programs on a desktop: Xvfb with GLX, as the UI
// tests run, on a display number it picks itself, so benches and tests can run side by side.
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

struct PrivateDisplay {
    pid_t pid = -1;
    std::string name;  // ":N", "" when there is no server
    bool running() const { return !name.empty(); }
};

// Starts Xvfb and returns once it accepts clients; a display without name (and the reason in
// `why`) when Xvfb is missing or did not start.
PrivateDisplay start_private_display(std::string* why);
// Ends the server; nothing for a display without server.
void stop_private_display(PrivateDisplay* display);

}  // namespace bench

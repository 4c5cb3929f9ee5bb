// Xvfb started with -displayfd: it writes its display number to the pipe once it listens, or closes
// the pipe when it fails, so the wait needs no polling of the display.
#include "private_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace bench {

PrivateDisplay start_private_display(std::string* why) {
    PrivateDisplay display;
    int ends[2];
    if (pipe(ends) != 0) {
        *why = "no pipe for Xvfb";
        return display;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::string fd = std::to_string(ends[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               "+extension", "GLX", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        *why = "Xvfb could not be started";
        return display;
    }
    std::string number;
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        *why = "Xvfb did not start (package xvfb)";
        return display;
    }
    display.pid = pid;
    display.name = ":" + number;
    return display;
}

void stop_private_display(PrivateDisplay* display) {
    if (display->pid <= 0) return;
    kill(display->pid, SIGTERM);
    waitpid(display->pid, nullptr, 0);
    display->pid = -1;
    display->name.clear();
}

}  // namespace bench

/*
 * Runs a program beside the bench over up to two pipes and waits for chosen lines of its output,
 * each wait bounded by a deadline. start_line_child stores the pid and the bench's pipe ends in
 * the LineChild, which the other functions then work on. Both waits go through one reading loop
 * that keeps unread text in `pending`, so output beyond a match is there for the next wait.
 * end_line_child comes last: it reaps the process, closes the pipes and resets the struct.
 */
#include "line_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace bench {

namespace {
using Clock = std::chrono::steady_clock;
}

bool start_line_child(LineChild& child, const std::vector<std::string>& argv, bool write_input, bool read_output) {
    int to_child[2] = {-1, -1}, from_child[2] = {-1, -1};
    if (write_input && pipe(to_child) != 0) return false;
    if (read_output && pipe(from_child) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (write_input) {
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        // The child must not keep the write end of its own input, or it would never see end of
        // input after the bench closes `in`.
        posix_spawn_file_actions_addclose(&actions, to_child[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (read_output) {
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, from_child[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The pointers borrow the strings of argv, which outlive the spawn; the list has to end with a
    // null.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int failed = posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (write_input) {
        close(to_child[0]);
        child.in = to_child[1];
    }
    if (read_output) {
        // While the bench held this write end open, read would never report the end of the output,
        // even after the program exits.
        close(from_child[1]);
        child.out = from_child[0];
    }
    return failed == 0;
}

namespace {

// Reads until a line arrives that `wanted` accepts and hands it back; false at the end of the output
// or after hang_ms.
template <typename Wanted>
bool wait_for(LineChild& child, int hang_ms, std::string* found, Wanted wanted) {
    if (child.out < 0) return false;
    Clock::time_point give_up = Clock::now() + std::chrono::milliseconds(hang_ms);
    for (;;) {
        // Buffered lines are tried before any reading, and refused ones are dropped for good. With
        // "a\nready 5\nb" pending and the prefix "ready ", "a" is discarded, "ready 5" is returned
        // and "b" stays for the next call.
        for (size_t end; (end = child.pending.find('\n')) != std::string::npos;) {
            std::string got = child.pending.substr(0, end);
            child.pending.erase(0, end + 1);
            if (wanted(got)) {
                if (found) *found = got;
                return true;
            }
        }
        // Measured against one fixed deadline, so a stream of unwanted lines cannot prolong the
        // wait. The check below also keeps a negative timeout from poll, which would block
        // indefinitely.
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count());
        if (left <= 0) return false;
        pollfd wait{child.out, POLLIN, 0};
        if (poll(&wait, 1, left) <= 0) return false;
        char chunk[65536];
        ssize_t got = read(child.out, chunk, sizeof chunk);
        if (got <= 0) return false;
        child.pending.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace

bool wait_for_line(LineChild& child, const std::string& line, bool whole, int hang_ms) {
    return wait_for(child, hang_ms, nullptr, [&](const std::string& got) {
        return whole ? got == line : got.compare(0, line.size(), line) == 0;
    });
}

bool wait_for_line_text(LineChild& child, const std::string& prefix, int hang_ms, std::string* line) {
    return wait_for(child, hang_ms, line,
                    [&](const std::string& got) { return got.compare(0, prefix.size(), prefix) == 0; });
}

bool write_to(LineChild& child, const std::string& text) {
    return child.in >= 0 && write(child.in, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void end_line_child(LineChild& child, bool gently, int hang_ms) {
    if (child.pid > 0) {
        bool ended = false;
        if (gently) {
            kill(child.pid, SIGTERM);
            Clock::time_point give_up = Clock::now() + std::chrono::milliseconds(hang_ms);
            // waitpid gives 0 while the program still runs and its pid once reaped. Checking
            // before the clock means at least one look even when hang_ms is 0.
            while (!(ended = waitpid(child.pid, nullptr, WNOHANG) == child.pid) && Clock::now() < give_up)
                usleep(10000);
        }
        // A reaped pid may be reused by another process, so SIGKILL is sent only if the loop did
        // not reap it.
        if (!ended) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
        }
    }
    if (child.in >= 0) close(child.in);
    if (child.out >= 0) close(child.out);
    // Back to -1 everywhere, so a second call does nothing.
    child = LineChild{};
}

}  // namespace bench

/*
 * Collects input lines on a background thread so that a caller can poll for them without waiting
 * for input. The reader splits the bytes into lines and queues them, and each poll takes the
 * oldest. One mutex guards both the queue and the started flag.
 */
#include "objects/natives/standard_input.h"

#include <unistd.h>

#include <cerrno>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex g_lock;
std::deque<std::string> g_lines;  // complete lines not taken yet, oldest first
bool g_started = false;

void read_lines(int fd) {
    std::string pending;
    char chunk[4096];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // End of input and any other read error both end the loop; text still pending is delivered
        // below.
        if (got <= 0) break;
        pending.append(chunk, static_cast<size_t>(got));
        // One chunk may hold several lines or stop inside one; the unfinished rest stays in
        // pending for the next read.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            // Locked only for the push, never across read, so a poll is not held up while the
            // thread waits for input.
            std::lock_guard<std::mutex> hold(g_lock);
            g_lines.push_back(std::move(line));
        }
    }
    if (!pending.empty() && pending.back() == '\r') pending.pop_back();
    if (pending.empty()) return;
    std::lock_guard<std::mutex> hold(g_lock);
    g_lines.push_back(std::move(pending));  // a last line without its line end
}

}  // namespace

bool start_input_line_reader(int fd) {
    std::lock_guard<std::mutex> hold(g_lock);
    // Only the first call starts a thread; later ones return false and their descriptor is
    // ignored.
    if (g_started) return false;
    g_started = true;
    // Detached: it may stay blocked in read until the process ends.
    std::thread(read_lines, fd).detach();
    return true;
}

extern "C" {

string* read_input_line__PZ6string__v() {
    start_input_line_reader(STDIN_FILENO);
    std::string line;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // Null means no line is waiting now, which is also the answer after input has ended.
        if (g_lines.empty()) return nullptr;
        line = std::move(g_lines.front());
        g_lines.pop_front();
    }
    return string_from_utf8(line.c_str());
}

}  // extern "C"

// One ipc_peer program (built beside the test binary) run as a second process and driven through
// its standard input and output, for the tests that exchange texts between processes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/ipc_test_support.h"

extern char** environ;

// The path of ipc_peer beside the running test binary.
inline std::string peer_program() {
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    return (std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "ipc_peer").string();
}

// One ipc_peer process, driven through pipes; it inherits the test's XDG_RUNTIME_DIR. Killed when
// destroyed unless it ended by itself.
class PeerProcess {
public:
    PeerProcess() {
        int to_child[2], from_child[2];
        if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
        std::string program = peer_program();
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(to_child[0]);
        close(from_child[1]);
        input_ = to_child[1];
        output_ = from_child[0];
        std::string ready = next_line("ready ");
        if (!ready.empty()) name_ = ready.substr(6);
    }
    ~PeerProcess() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (input_ >= 0) close(input_);
        if (output_ >= 0) close(output_);
    }

    bool started() const { return pid_ > 0 && !name_.empty(); }
    const std::string& name() const { return name_; }

    // Sends one command and returns the answer line that starts with expect ("" after the wait).
    std::string command(const std::string& line, const std::string& expect) {
        if (!start_command(line)) return {};
        return next_line(expect);
    }

    // Sends one command without waiting for its answer (read it later with next_line); false when
    // the line could not be written.
    bool start_command(const std::string& line) {
        std::string with_end = line + "\n";
        return write(input_, with_end.data(), with_end.size()) == static_cast<ssize_t>(with_end.size());
    }

    // The next line starting with prefix; other lines are kept for later reads. "" after the wait.
    std::string next_line(const std::string& prefix) {
        for (int waited = 0;;) {
            if (std::string found = take_line(prefix); !found.empty()) return found;
            if (waited > kIpcWaitMs) return {};
            if (!read_some(10)) waited += 10;
        }
    }

    // True when a line starting with prefix has arrived by now (nothing is waited for).
    bool has_line(const std::string& prefix) {
        while (read_some(0)) {
        }
        for (auto& line : lines_)
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    void kill_hard() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        ended_ = true;
    }

    // Waits for the process to end by itself; its exit code, or -1.
    int wait_exit() {
        for (int waited = 0; waited <= kIpcWaitMs; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            sleep_ms(10);
        }
        return -1;
    }

private:
    // Reads what is available within ms into whole lines; false when nothing came.
    bool read_some(int ms) {
        pollfd wait{output_, POLLIN, 0};
        if (poll(&wait, 1, ms) <= 0) return false;
        char chunk[65536];
        ssize_t got = read(output_, chunk, sizeof chunk);
        if (got <= 0) {
            sleep_ms(static_cast<uint32_t>(ms));
            return false;
        }
        partial_.append(chunk, static_cast<size_t>(got));
        for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
        return true;
    }

    std::string take_line(const std::string& prefix) {
        for (auto it = lines_.begin(); it != lines_.end(); ++it) {
            if (it->rfind(prefix, 0) == 0) {
                std::string found = *it;
                lines_.erase(it);
                return found;
            }
        }
        return {};
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool ended_ = false;
    std::string name_;
    std::string partial_;
    std::vector<std::string> lines_;
};


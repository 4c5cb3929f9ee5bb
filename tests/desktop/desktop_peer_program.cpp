// The desktop tests' other program and property reads (desktop_peer_program.h).
#include "desktop_peer_program.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

bool wait_until(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

std::string desktop_peer_path() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quorel_desktop_peer").string();
}

std::vector<std::string> recorded_lines(const std::string& path) {
    std::vector<std::string> result;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

unsigned long wait_for_recorded_window(const std::string& path) {
    unsigned long window = 0;
    wait_until([&] {
        for (const std::string& line : recorded_lines(path))
            if (line.rfind("ready ", 0) == 0) window = std::stoul(line.substr(6));
        return window != 0;
    });
    return window;
}

PeerProgram::PeerProgram(const std::string& class_name) {
    std::string path = desktop_peer_path();
    std::string record = folder_.file("record");
    std::vector<std::string> args = {path, "--class", class_name, "--record", record};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0) pid_ = pid;
}

PeerProgram::~PeerProgram() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

unsigned long PeerProgram::wait_for_window() { return wait_for_recorded_window(folder_.file("record")); }

std::vector<std::string> PeerProgram::lines() const { return recorded_lines(folder_.file("record")); }

bool PeerProgram::wait_for_line(const std::string& wanted) const {
    return wait_until([&] {
        for (const std::string& line : lines())
            if (line == wanted) return true;
        return false;
    });
}

int PeerProgram::wait_for_exit() {
    if (pid_ <= 0 || reaped_) return -1;
    int status = 0;
    bool ended = wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) return -1;
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DesktopReader::DesktopReader() : display_(XOpenDisplay(nullptr)) {}

DesktopReader::~DesktopReader() {
    if (display_) XCloseDisplay(display_);
}

long DesktopReader::wm_state(unsigned long window) {
    Atom property = XInternAtom(display_, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(display_, window, property, 0, 2, False, property, &type, &format, &count, &remaining,
                           &data) == Success &&
        data && format == 32 && count > 0)
        state = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return state;
}

bool DesktopReader::has_net_state(unsigned long window, const char* state) {
    Atom property = XInternAtom(display_, "_NET_WM_STATE", False);
    Atom wanted = XInternAtom(display_, state, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display_, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining,
                           &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            if (static_cast<Atom>(reinterpret_cast<long*>(data)[i]) == wanted) found = true;
    if (data) XFree(data);
    return found;
}

ExtraServer::ExtraServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb writes the display number it chose to the descriptor, then a newline.
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "320x240x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

void ExtraServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

ScopedDisplay::ScopedDisplay(const std::string& value) {
    if (const char* old = std::getenv("DISPLAY")) {
        old_ = old;
        had_old_ = true;
    }
    setenv("DISPLAY", value.c_str(), 1);
}

ScopedDisplay::~ScopedDisplay() {
    if (had_old_) setenv("DISPLAY", old_.c_str(), 1);
    else unsetenv("DISPLAY");
}

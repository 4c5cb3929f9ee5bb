// Child processes over posix_spawn: no shell, the working folder set in the child only, every
// descriptor above standard error closed in the child.
#include "platform/system/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cctype>

#include "support/core/text_codecs.h"

extern char** environ;

namespace {

bool ends_with_exe(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".exe";
}

// The program to start: "Name.exe" given with a folder where it does not exist, or given without a
// folder (to be found in PATH, where programs have no such suffix), becomes "name".
std::string program_name(const std::string& given) {
    if (!ends_with_exe(given)) return given;
    struct stat info;
    if (given.find('/') != std::string::npos && stat(given.c_str(), &info) == 0) return given;
    size_t slash = given.rfind('/');
    std::string folder = slash == std::string::npos ? "" : given.substr(0, slash + 1);
    std::string base = given.substr(folder.size(), given.size() - folder.size() - 4);
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folder + base;
}

}  // namespace

int32_t spawn_program(const std::vector<std::u16string>& args, const std::u16string& folder) {
    if (args.empty() || args[0].empty()) return -1;
    std::vector<std::string> texts;
    for (const std::u16string& a : args) texts.push_back(wide_to_utf8_string(a));
    texts[0] = program_name(texts[0]);
    std::vector<char*> argv;
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string where = wide_to_utf8_string(folder);
    if (!where.empty()) posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
    pid_t pid = -1;
    bool search = texts[0].find('/') == std::string::npos;
    int error = search ? posix_spawnp(&pid, texts[0].c_str(), &actions, nullptr, argv.data(), environ)
                       : posix_spawn(&pid, texts[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? static_cast<int32_t>(pid) : -1;
}

bool wait_for_child_end(int32_t pid) {
    if (pid <= 0) return false;
    siginfo_t info{};
    int result;
    do {
        result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

int32_t reap_child(int32_t pid) {
    if (pid <= 0) return -1;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ask_child_to_end(int32_t pid) { return pid > 0 && kill(pid, SIGTERM) == 0; }

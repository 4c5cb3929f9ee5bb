// FolderHttpServer: a loopback HTTP server (Python's http.server) over a folder for the tests of
// downloads, appending each requested path to a hit log; killed at the end of scope.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/core/text_codecs.h"

extern char** environ;

// A loopback HTTP server over a folder that appends each requested path to a hit log.
class FolderHttpServer {
public:
    FolderHttpServer(const std::filesystem::path& folder, const std::filesystem::path& hits) : hits_(hits) {
        std::filesystem::path port_file = hits.string() + ".port";
        static const char* script =
            "import http.server, sys, os\n"
            "folder, hits, port = sys.argv[1:4]\n"
            "class H(http.server.SimpleHTTPRequestHandler):\n"
            "    def __init__(self, *a, **k): super().__init__(*a, directory=folder, **k)\n"
            "    def do_GET(self):\n"
            "        open(hits, 'a').write(self.path + '\\n')\n"
            "        super().do_GET()\n"
            "    def log_message(self, *a): pass\n"
            "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)\n"
            "open(port + '.tmp', 'w').write(str(s.server_address[1]))\n"
            "os.rename(port + '.tmp', port)\n"
            "s.serve_forever()\n";
        std::string a1 = folder.string(), a2 = hits.string(), a3 = port_file.string();
        const char* argv[] = {"python3", "-c", script, a1.c_str(), a2.c_str(), a3.c_str(), nullptr};
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) pid_ = -1;
        for (int i = 0; i < 600 && pid_ > 0 && !std::filesystem::exists(port_file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(port_file);
        std::getline(in, port_);
    }
    ~FolderHttpServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0 && !port_.empty(); }
    std::u16string url(const std::string& path) const {
        return utf8_string_to_wide("http://127.0.0.1:" + port_ + "/" + path);
    }
    // How many times the path was requested.
    int hits(const std::string& path) const {
        std::ifstream in(hits_);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line == "/" + path;
        return n;
    }

private:
    std::filesystem::path hits_;
    pid_t pid_ = -1;
    std::string port_;
};

// HttpTestServer: the loopback HTTP and HTTPS server of tests/helpers/http_test_server.py, started in
// a scratch folder (where it makes its test certificate authority) and killed at the end of scope.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "helpers/temp_folder.h"
#include "platform/net/http_client.h"

extern char** environ;

class HttpTestServer {
public:
    HttpTestServer() {
        std::string script = QUOREL_TEST_DATA_DIR "/helpers/http_test_server.py";
        std::string folder = folder_.path();
        const char* argv[] = {"python3", script.c_str(), "--folder", folder.c_str(), nullptr};
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            pid_ = 0;
            return;
        }
        // The server writes its ports once it listens; making the certificates takes a moment. The
        // bound only keeps a broken server from hanging the tests.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < give_up) {
            std::ifstream info(folder_.file("server.txt"));
            if (info >> http_port_ >> https_port_ >> ca_file_) return;
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        http_port_ = https_port_ = 0;
    }
    ~HttpTestServer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool running() const { return http_port_ > 0 && https_port_ > 0; }
    // The plain and the TLS address of a path ("/text").
    std::string http(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(http_port_) + path; }
    std::string https(const std::string& path) const {
        return "https://localhost:" + std::to_string(https_port_) + path;
    }
    // A file of the server's folder, which /slow/NAME serves.
    std::string file(const std::string& name) const { return folder_.file(name); }
    // The PEM file of the authority that signed the server's certificate.
    const std::string& ca_file() const { return ca_file_; }

private:
    ScratchFolder folder_;
    pid_t pid_ = 0;
    int http_port_ = 0;
    int https_port_ = 0;
    std::string ca_file_;
};

// The server a whole test suite shares (its SetUpTestSuite and TearDownTestSuite call these): while
// it runs, the HTTP client trusts its authority and nothing else.
inline HttpTestServer* start_trusted_http_test_server() {
    auto* server = new HttpTestServer();
    if (server->running()) http_set_trusted_authorities(server->ca_file());
    return server;
}
inline void stop_trusted_http_test_server(HttpTestServer*& server) {
    http_set_trusted_authorities("");
    delete server;
    server = nullptr;
}

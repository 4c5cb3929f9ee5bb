// ipc_peer: one service manager in its own process, driven line by line through standard input.
//
// Commands (one per line):        answers (one line each):
//   name                          name <own mailslot short name>
//   register <service>            ok
//   singleton <name>              ok
//   discover <ms>                 ok
//   count <service>               count <n>
//   send <service> <text>         sent <1|0>
//   sendlong <service> <bytes>    sent <1|0>   (a text of that many bytes, peer_pattern_text)
//   sendmany <service> <n> <p>    sent <k>     (n texts, peer_numbered_text(p, i) for i in [0, n);
//                                               k of them were sent)
//   quit                          (ends with code 0)
// Every in-band text received prints "recv <bytes> <fnv1a32 in hex> <text, or '-' when over 200
// bytes>". A request to end the process (a single-instance name held by an older instance) prints
// "exit <code>" and ends the process from the main thread with that code. The first line printed
// is "ready <own name>".
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>

#include "ipc_peer/peer_texts.h"
#include "platform/ipc/ipc.h"
#include "platform/system/process_exit.h"
#include "platform/ipc/service_manager.h"
#include "support/core/text_codecs.h"

namespace {

std::mutex g_output_lock;
int g_exit_pipe[2] = {-1, -1};

void print_line(const std::string& line) {
    std::lock_guard<std::mutex> hold(g_output_lock);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class PrintingListener : public Ipc::IpcListener {
public:
    void receive(const std::string& text) override { print_line(peer_received_line(text)); }
};

// Called on the reader thread: hand the code to the main loop.
void exit_requested(int code) {
    unsigned char byte = static_cast<unsigned char>(code);
    [[maybe_unused]] ssize_t written = write(g_exit_pipe[1], &byte, 1);
}

std::string rest_of(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    return rest;
}

// Runs one command line; false for quit.
bool run_command(ServiceManager& manager, const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "name") {
        print_line("name " + wide_to_utf8_string(manager.ipc().own_name()));
    } else if (verb == "register" || verb == "singleton") {
        std::string name;
        in >> name;
        if (verb == "register")
            manager.register_service(name);
        else
            manager.register_singleton(name);
        print_line("ok");
    } else if (verb == "discover") {
        int ms = 1000;
        in >> ms;
        manager.discover(ms);
        print_line("ok");
    } else if (verb == "count") {
        std::string service;
        in >> service;
        print_line("count " + std::to_string(manager.instance_count(service)));
    } else if (verb == "send") {
        std::string service;
        in >> service;
        print_line(std::string("sent ") + (manager.send(service, rest_of(in)) ? "1" : "0"));
    } else if (verb == "sendlong") {
        std::string service;
        size_t bytes = 0;
        in >> service >> bytes;
        print_line(std::string("sent ") + (manager.send(service, peer_pattern_text(bytes)) ? "1" : "0"));
    } else if (verb == "sendmany") {
        std::string service, prefix;
        size_t count = 0;
        in >> service >> count >> prefix;
        size_t sent = 0;
        for (size_t i = 0; i < count; ++i) sent += manager.send(service, peer_numbered_text(prefix, i)) ? 1 : 0;
        print_line("sent " + std::to_string(sent));
    } else if (verb == "quit") {
        return false;
    } else {
        print_line("error unknown command");
    }
    return true;
}

}  // namespace

int main() {
    if (pipe(g_exit_pipe) != 0) return 2;
    set_process_exit_handler(&exit_requested);
    int exit_code = 0;
    {
        ServiceManager manager;
        PrintingListener listener;
        layer_add_ipc_listener(&manager, &listener);
        layer_enable_ipc_delivery(&manager);
        print_line("ready " + wide_to_utf8_string(manager.ipc().own_name()));

        std::string pending;
        bool running = true;
        while (running) {
            pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {g_exit_pipe[0], POLLIN, 0}};
            if (poll(waits, 2, -1) < 0) continue;
            if (waits[1].revents & POLLIN) {
                unsigned char code = 0;
                if (read(g_exit_pipe[0], &code, 1) == 1) exit_code = code;
                print_line("exit " + std::to_string(exit_code));
                break;
            }
            if (!(waits[0].revents & (POLLIN | POLLHUP))) continue;
            char chunk[4096];
            ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) break;  // the test went away
            pending.append(chunk, static_cast<size_t>(got));
            for (size_t end; running && (end = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                running = run_command(manager, line);
            }
        }
        layer_remove_ipc_listener(&manager, &listener);
    }
    return exit_code;
}

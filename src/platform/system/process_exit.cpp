#include "platform/system/process_exit.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {
std::atomic<ProcessExitHandler> g_exit_handler{nullptr};
}

void set_process_exit_handler(ProcessExitHandler handler) { g_exit_handler.store(handler); }

void request_process_exit(int exit_code) {
    if (ProcessExitHandler handler = g_exit_handler.load()) {
        handler(exit_code);
        return;
    }
    std::fflush(nullptr);
    _exit(exit_code);
}

// SYSTEM natives and the hooks the runtime installs for them.
#include "objects/system/system_object.h"

#include <atomic>

#include "support/core/error_log.h"

namespace {

std::atomic<QuitHandler> g_quit_handler{nullptr};

}  // namespace

void set_quit_handler(QuitHandler handler) { g_quit_handler.store(handler); }

extern "C" {

void quit__v__PZ6SYSTEM(object*) {
    if (QuitHandler quit = g_quit_handler.load()) {
        quit();
        return;
    }
    log_printf(LOG_WARN, "system.quit: no frame loop runs, nothing to end.");
}

}

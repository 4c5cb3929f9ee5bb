// The clipboard without a window layer: there is no display connection to reach it through.
#include "platform/window/clipboard.h"

#include "support/core/error_log.h"

bool clipboard_set_text(const std::u16string&) {
    log_printf(LOG_WARN, "Clipboard unavailable: no display.");
    return false;
}

bool clipboard_get_text(std::u16string* text) {
    text->clear();
    log_printf(LOG_WARN, "Clipboard unavailable: no display.");
    return false;
}

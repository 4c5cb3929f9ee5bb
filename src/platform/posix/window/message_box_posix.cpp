// Message boxes without a window layer: the box cannot be shown, so its texts go to the log.
#include "platform/window/message_box.h"

#include "support/core/error_log.h"

int32_t show_message_box(const std::u16string& title, const std::u16string& text, uint32_t flags) {
    log_printf(LOG_WARN, "Message box unavailable: no display (flags 0x%x): %ls: %ls", flags, title.c_str(),
               text.c_str());
    return 0;
}

// Modal message boxes of the system.
//
// Until the window layer exists there is no display connection: showing a box then logs its title
// and text and fails.
#pragma once

#include <cstdint>
#include <string>

// Shows a modal box without owner window; flags are the system's message-box style bits (buttons,
// icon, default button). The code of the pressed button (1 OK, 2 Cancel, 6 Yes, 7 No, ...), or 0
// when no box could be shown.
int32_t show_message_box(const std::u16string& title, const std::u16string& text, uint32_t flags);

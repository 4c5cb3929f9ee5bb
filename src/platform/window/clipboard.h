// The system clipboard's text.
//
// The clipboard belongs to the display the program's main window is on. Until the window layer
// exists there is no window and no display connection: both calls then log that the clipboard is
// unavailable and fail.
#pragma once

#include <string>

// Replaces the clipboard's content with the UTF-16 text; false when the clipboard cannot be reached.
bool clipboard_set_text(const std::u16string& text);
// The clipboard's UTF-16 text; false when there is no text or the clipboard cannot be reached.
bool clipboard_get_text(std::u16string* text);

// The system clipboard's text.
//
// The clipboard belongs to the display the program's window is on. Until the application object
// exists there is no display connection: both calls then log that the clipboard is unavailable and
// fail. Main thread only.
#pragma once

#include <string>

// Replaces the clipboard's content with the UTF-16 text; false when the clipboard cannot be reached.
bool clipboard_set_text(const std::u16string& text);
// The clipboard's UTF-16 text; false when there is no text or the clipboard cannot be reached.
bool clipboard_get_text(std::u16string* text);

// What the two calls do instead of reaching the system's clipboard, while set (tests without a
// display); null gives the system's clipboard back. The hooks must outlive their use.
struct ClipboardHooks {
    bool (*set_text)(const std::u16string& text);
    bool (*get_text)(std::u16string* text);
};
void set_clipboard_hooks(const ClipboardHooks* hooks);

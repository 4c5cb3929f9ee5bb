// The system's modal dialogs that ask for a file to open or a name to save under.
//
// A dialog runs on the GUI thread with its own event loop, owned by no window, and never changes the
// process's working folder. Where no dialog can be shown (no widget application, a platform without
// a screen such as "offscreen", or another thread) the answer is at once "none", as for a cancel.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class FileDialogKind {
    open,  // an existing file must be chosen
    save,  // any name in an existing folder; an existing file is replaced only after asking
};

// The toolkit's filter entries, "description (pattern pattern …)", of a filter text made of line
// pairs: a description line, then its pattern line with the patterns separated by ';'. Lines end
// with '\n' (a '\r' before it is dropped); the end of the text also ends a line, so a text without
// its final newline loses nothing. Patterns are trimmed, empty ones dropped, and "*.*" (any file)
// becomes "*"; a pair without patterns matches any file. A description left without its pattern
// line at the end is dropped. An empty text gives no entries (any file may be chosen).
std::vector<std::u16string> file_dialog_filters(const std::u16string& filter_text);

// Shows the dialog with the title and the filter entries (the first is selected). A path naming a
// folder opens in it; another path opens in its folder with its file name preselected; relative
// paths start from the working folder. The chosen path ('/'-separated, absolute), or nothing on
// cancel or when no dialog can be shown.
std::optional<std::u16string> show_file_dialog(FileDialogKind kind, const std::u16string& title,
                                               const std::u16string& path,
                                               const std::vector<std::u16string>& filters);

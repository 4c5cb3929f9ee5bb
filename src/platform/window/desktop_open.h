// Handing an address or a document to the desktop's handler (browser, viewer, editor, file manager).
//
// Callers decide what may be opened: these run whatever the desktop associates with the target.
#pragma once

#include <string>

// Opens the URL with the handler the desktop associates with its scheme; true when it was handed
// over. False without a GUI application (no display connection), for an invalid URL or when the
// desktop has no handler.
bool open_url_with_desktop(const std::u16string& url);
// The same for a local file or folder given by its absolute path.
bool open_path_with_desktop(const std::u16string& absolute_path);

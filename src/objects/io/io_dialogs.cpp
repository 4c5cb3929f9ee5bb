// IO exports for the open and save dialogs: the script's texts become a dialog of the window layer
// (platform/window/file_dialog.h), which never moves the working folder.
#include <optional>
#include <string>

#include "objects/io/io_object.h"
#include "platform/window/file_dialog.h"

namespace {

// The chosen path as a script string, null after a cancel or where no dialog could be shown.
string* ask(FileDialogKind kind, const string* title, const string* path, const string* filter) {
    std::optional<std::u16string> chosen = show_file_dialog(kind, string_to_wstring(title), string_to_wstring(path),
                                                            file_dialog_filters(string_to_wstring(filter)));
    return chosen ? string_from_wstring(*chosen) : nullptr;
}

}  // namespace

extern "C" {

string* open_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO*, string* title, string* path, string* filter) {
    return ask(FileDialogKind::open, title, path, filter);
}

string* save_as_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO*, string* title, string* path,
                                                                    string* filter) {
    return ask(FileDialogKind::save, title, path, filter);
}

}  // extern "C"

// IO.open and IO.open_minimized: addresses and documents handed to the desktop.
//
// Only what cannot run code of its own is opened: http and https addresses, and existing folders and
// documents. Programs (files with an execute permission), desktop entries (which name a command)
// and every other address scheme are refused with a message, since the names often come from
// downloaded lists. Arguments are never passed on, and the window state cannot be chosen: the
// desktop's handler decides both.
#include <sys/stat.h>

#include "objects/io/io_object.h"
#include "objects/io/io_paths.h"
#include "platform/files/file_system.h"
#include "platform/window/desktop_open.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

namespace {

bool starts_with_ignoring_case(const std::u16string& text, const std::u16string& prefix) {
    return text.size() >= prefix.size() && wstring_to_lower(text.substr(0, prefix.size())) == prefix;
}

bool has_scheme(const std::u16string& text) {
    size_t colon = text.find(u':');
    if (colon == std::u16string::npos || colon < 2) return false;  // "C:" is a drive, not a scheme
    for (size_t i = 0; i < colon; ++i) {
        char16_t c = text[i];
        bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && !(i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))) return false;
    }
    return true;
}

int32_t refuse(const std::u16string& name) {
    log_printf(LOG_WARN, "io.open refused '%ls': only http and https addresses, folders and documents are opened.",
               name.c_str());
    return -1;
}

// Reports a target the desktop would not take.
int32_t handed_over(bool opened) {
    if (opened) return 0;
    log_printf(LOG_WARN, "io.open failed, there is no application associated with the given file name extension. "
                         "This error will also be returned if you attempt to print a file that is not printable.");
    return -1;
}

int32_t shell_open(const string* file) {
    if (string_is_empty(file)) return -1;
    std::u16string name = string_to_wstring(file);
    if (starts_with_ignoring_case(name, u"http://") || starts_with_ignoring_case(name, u"https://"))
        return handed_over(open_url_with_desktop(name));
    if (has_scheme(name)) return refuse(name);
    std::string path = existing_native_path(file);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        log_printf(LOG_WARN, "io.open failed, the specified file was not found.");
        return -1;
    }
    bool program = S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
    size_t dot = path_extension(name);
    bool desktop_entry = dot != std::u16string::npos && wstring_to_lower(name.substr(dot)) == u".desktop";
    if (program || desktop_entry || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) return refuse(name);
    std::u16string absolute = full_path(utf8_string_to_wide(path));
    if (absolute.empty()) return -1;
    return handed_over(open_path_with_desktop(absolute));
}

}  // namespace

extern "C" {

int32_t open__i__PZ2IOPZ6string(IO*, string* file) { return shell_open(file); }
int32_t open__i__PZ2IOPZ6stringPZ6string(IO*, string* file, string*) { return shell_open(file); }
int32_t open_minimized__i__PZ2IOPZ6stringPZ6string(IO*, string* file, string*) { return shell_open(file); }

}  // extern "C"

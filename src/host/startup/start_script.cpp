// The start script and its folder (see start_script.h).
#include "host/startup/start_script.h"

#include <cerrno>
#include <cstring>
#include <strings.h>

#include "platform/files/file_system.h"
#include "support/text/path_text.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

bool has_extension(const std::u16string& path, std::initializer_list<const char16_t*> extensions) {
    // path_extension gives the position of the dot, so the text compared includes it: "Demo.QRL"
    // yields ".qrl". Only the path's side is lowered, so a listed extension with a capital would
    // never match.
    size_t dot = path_extension(path);
    if (dot == std::u16string::npos) return false;
    std::u16string extension = wstring_to_lower(path.substr(dot));
    for (const char16_t* e : extensions)
        if (extension == e) return true;
    return false;
}

std::u16string start_script_from_arguments(int argc, char* const* argv, int* index) {
    // Stepping over comes before the bounds test below, because this argument may be the last one.
    if (*index < argc && strncasecmp(argv[*index], "-psn_", 5) == 0) ++*index;
    if (*index >= argc) return {};
    std::u16string path = utf8_cstr_to_wide(argv[*index]);
    // Returning before the increment leaves the argument in place for the program itself.
    if (!has_extension(path, {u".qrl", u".qrb", u".u"})) return {};
    ++*index;
    return path_to_forward_slashes(path);
}

std::u16string default_start_script() {
    return path_is_regular_file(u"start.qrl") ? u"start.qrl" : u"start.u";
}

std::u16string enter_start_script_folder(const std::u16string& script) {
    if (is_url(script)) return script;
    size_t slash = script.rfind(u'/');
    if (slash == std::u16string::npos) return script;
    // The root keeps its slash: "/x.u" runs from "/", not from the working folder.
    std::u16string folder = slash == 0 ? u"/" : script.substr(0, slash);
    if (set_current_directory(folder) != 0) {
        // errno is copied first, since the text conversion and the logging may overwrite it.
        int error = errno;
        log_printf(LOG_WARN, "Unable to change to directory '%s', errno=%d", wide_to_utf8_string(folder).c_str(),
                   error);
        return script;
    }
    // For "demos/a/start.u" the folder is "demos/a" and the result "start.u"; the full relative
    // path would no longer resolve from inside the folder.
    return script.substr(slash + 1);
}

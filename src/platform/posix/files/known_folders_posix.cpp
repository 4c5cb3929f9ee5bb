// Special folders from the XDG base directories and the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs,
// lines such as XDG_MUSIC_DIR="$HOME/Music"), with the XDG defaults when a setting is missing.
#include "platform/files/known_folders.h"

#include <cstdlib>
#include <fstream>

#include "support/text/path_text.h"
#include "support/core/text_codecs.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string home_folder() { return environment("HOME"); }

// The folder of one XDG user-dirs key (DOCUMENTS, MUSIC, ...), or home + "/" + default_name.
std::string user_dir(const std::string& key, const char* default_name) {
    std::string home = home_folder();
    std::string config = xdg_base_folder("XDG_CONFIG_HOME", "/.config");
    std::ifstream settings(config + "/user-dirs.dirs");
    std::string prefix = "XDG_" + key + "_DIR=\"";
    for (std::string line; std::getline(settings, line);) {
        if (line.rfind(prefix, 0) != 0) continue;
        size_t end = line.rfind('"');
        if (end == std::string::npos || end < prefix.size()) break;
        std::string value = line.substr(prefix.size(), end - prefix.size());
        if (value.rfind("$HOME", 0) == 0) return home.empty() ? "" : home + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
        break;
    }
    return home.empty() ? "" : home + "/" + default_name;
}

// The first folder of $XDG_DATA_DIRS, /usr/local/share by default.
std::string shared_data_folder() {
    std::string dirs = environment("XDG_DATA_DIRS");
    std::string first = dirs.substr(0, dirs.find(':'));
    return !first.empty() && first[0] == '/' ? first : "/usr/local/share";
}

std::string folder_of(int code) {
    switch (code) {
    case 0: return xdg_base_folder("XDG_DATA_HOME", "/.local/share");
    case 1: return user_dir("DOCUMENTS", "Documents");
    case 2: return user_dir("MUSIC", "Music");
    case 3: return user_dir("VIDEOS", "Videos");
    case 4: return user_dir("PICTURES", "Pictures");
    case 5: return user_dir("DESKTOP", "Desktop");
    case 6: return shared_data_folder();
    // The shared documents: the user's public folder, which stands where Windows keeps documents
    // for all users; inside the home folder, so that the programs never write to the system's root.
    case 7: return user_dir("PUBLICSHARE", "Public");
    case 13: return environment("ProgramW6432");
    case 15: return "/usr/share/fonts";
    default: return "";  // the other shared user folders, the system and 32-bit programs folders do not exist here
    }
}

}  // namespace

std::string xdg_base_folder(const char* name, const char* fallback) {
    std::string value = environment(name);
    if (!value.empty() && value[0] == '/') return value;
    std::string home = home_folder();
    return home.empty() ? "" : home + fallback;
}

std::u16string special_folder_path(int code) { return path_to_forward_slashes(utf8_string_to_wide(folder_of(code))); }

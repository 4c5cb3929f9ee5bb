// The user's and the system's special folders, chosen by a code.
//
// Codes 0..15: 0 application data, 1 documents, 2 music, 3 videos, 4 pictures, 5 desktop, 6 shared
// application data, 7..11 the shared documents, music, videos, pictures and desktop, 12 the system
// folder, 13 the programs folder (the environment text ProgramW6432), 14 the 32-bit programs folder,
// 15 fonts. On this platform the user's folders come from the XDG base and user-dirs settings; the
// shared documents (7) are the user's XDG public folder.
#pragma once

#include <string>

// The folder in forward slashes, or the empty text for an unknown code or a folder this platform
// does not have.
std::u16string special_folder_path(int code);

// An XDG base folder: the environment variable's value when it is an absolute path, else the home
// folder followed by fallback (such as "/.cache"); empty when there is no home folder either.
std::string xdg_base_folder(const char* variable, const char* fallback);

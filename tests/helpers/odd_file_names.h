// File names a Linux file system allows and Windows does not, with the text a listing gives each:
// for the tests that such a file opens under the name it was listed by.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/core/text_codecs.h"

struct OddFileName {
    std::string on_disk;  // the bytes of the name below the test's folder
    std::string listed;   // the name as a listing gives it (UTF-8): a '\' as it is, the byte 0xE9 as U+EFE9
};

// A name holding '\', one in a folder named with '\' (made here, in folder) and one with a Latin-1
// byte, each ending in the extension.
inline std::vector<OddFileName> odd_file_names(const std::string& folder, const std::string& extension) {
    std::filesystem::create_directories(folder + "/a\\b");
    const std::string e9 = wide_to_utf8_string(u"\uEFE9");
    return {{"back\\slash" + extension, "back\\slash" + extension},
            {"a\\b/inner" + extension, "a\\b/inner" + extension},
            {"caf\xE9" + extension, "caf" + e9 + extension}};
}

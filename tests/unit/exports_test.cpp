// Every export named in tests/exports/*.txt must be a dynamic symbol of libquorel.
// One name per line; blank lines and lines starting with '#' are ignored.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> listed_exports() {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(QUOREL_TEST_DATA_DIR "/exports")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
            if (!line.empty() && line[0] != '#') names.push_back(line);
        }
    }
    return names;
}

}  // namespace

TEST(Exports, EveryListedNameIsExported) {
    void* lib = dlopen(QUOREL_LIBRARY_PATH, RTLD_NOW);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto names = listed_exports();
    EXPECT_FALSE(names.empty());
    for (auto& name : names) EXPECT_NE(dlsym(lib, name.c_str()), nullptr) << name;
    dlclose(lib);
}

// TempConfigHome: points XDG_CONFIG_HOME at a fresh temporary folder for the life of the object, so
// that the registry store of a test starts without a file; the folder is removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class TempConfigHome {
public:
    TempConfigHome() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        had_old_ = old != nullptr;
        if (old) old_ = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "quorel-config-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    }
    ~TempConfigHome() {
        if (had_old_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    const std::string& path() const { return path_; }
    // The registry store's file inside the folder.
    std::string store_file() const { return path_ + "/quorel/registry"; }

private:
    std::string path_;
    std::string old_;
    bool had_old_ = false;
};

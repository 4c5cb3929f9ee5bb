// The file behind the registry store, and what the platform knows for its seed.
//
// Invariant: while a RegistryFileTransaction is alive and locked() is true, no other transaction of
// any process of the user holds the store's lock.
#pragma once

#include <string>

// The store's file: $XDG_CONFIG_HOME/quorel/registry (else ~/.config/quorel/registry); empty when
// neither the variable nor a home folder is known.
std::string registry_store_path();

// The folder of the running program's executable, with forward slashes and a trailing '/'; empty
// when it cannot be read.
std::u16string program_folder();

// Holds the store's lock (a separate lock file beside the store, taken exclusively) for one
// read-change-write sequence.
class RegistryFileTransaction {
public:
    RegistryFileTransaction();
    ~RegistryFileTransaction();
    RegistryFileTransaction(const RegistryFileTransaction&) = delete;
    RegistryFileTransaction& operator=(const RegistryFileTransaction&) = delete;

    // False when the folder could not be made or the lock not taken; read and write then fail.
    bool locked() const { return lock_fd_ >= 0; }
    // The whole file into text. exists is false (and the result true) when there is no file yet;
    // false when the file exists but cannot be read.
    bool read(std::string* text, bool* exists);
    // Replaces the file with text (written to a temporary file, then renamed over it).
    bool write(const std::string& text);

private:
    std::string path_;
    int lock_fd_ = -1;
};

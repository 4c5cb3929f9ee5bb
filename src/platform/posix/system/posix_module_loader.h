// The POSIX loaders behind module_loader.h: libraries through dlopen/dlsym, resource files through a
// read-only descriptor.
//
// Invariant: PosixLibraryLoader's handle is non-null exactly while a library is open, and that
// library's path was folder_ + a name without separators; PosixResourceFileLoader's descriptor is
// non-negative exactly while a file is open, and the file is never mapped for execution.
#pragma once

#include <string>

#include "platform/system/module_loader.h"

class PosixLibraryLoader : public ModuleLoader {
public:
    // folder: absolute, with a trailing '/'; anything else refuses every name.
    explicit PosixLibraryLoader(std::u16string folder);
    // Leaves the library open (see module_loader.h).
    ~PosixLibraryLoader() override = default;
    // Opens folder + name with RTLD_NOW | RTLD_LOCAL when name is acceptable (see
    // library_name_acceptable); a library already open is left open and forgotten.
    void load(const std::u16string& name) override;
    void unload() override;
    bool is_loaded() const override { return handle_ != nullptr; }
    // dlsym of the name as UTF-8.
    void* resolve(const std::u16string& function_name) override;

private:
    std::u16string folder_;
    void* handle_ = nullptr;
};

// True for a name that stays inside the folder it is joined to: not empty, not "." or "..", and
// without '/', '\' or a NUL unit.
bool library_name_acceptable(const std::u16string& name);

// ELF and other files of this platform carry no resource tables: an open file lists no types and
// no names and finds no resource.
class PosixResourceFileLoader : public ResourceFileLoader {
public:
    ~PosixResourceFileLoader() override;  // closes the descriptor
    void load(const std::u16string& path) override;
    void unload() override;
    bool is_loaded() const override { return fd_ >= 0; }
    std::vector<ResourceId> enum_types() override { return {}; }
    std::vector<ResourceId> enum_names(const ResourceId&) override { return {}; }
    const void* find_resource(const ResourceId&, const ResourceId&, size_t* size) override;

private:
    int fd_ = -1;
};

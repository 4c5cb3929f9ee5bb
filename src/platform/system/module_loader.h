// Loaders of module files: libraries opened for their functions, and files opened for their resources.
//
// Invariant: a loader holds at most one opened module; is_loaded() is true exactly while it holds
// one. Destroying a loader never closes its module (a library stays loaded for function pointers
// taken from it); only unload() closes it. A library loader only ever opens a file by absolute path
// inside its own folder; a resource loader never runs code of the file it opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A module file opened by name. This interface's own bodies do nothing: a loader of it is never
// loaded and resolves nothing.
class ModuleLoader {
public:
    virtual ~ModuleLoader() = default;
    // Opens the named module; on failure the loader stays unloaded.
    virtual void load(const std::u16string& name) {}
    // Closes the module, if any; afterwards is_loaded() is false.
    virtual void unload() {}
    virtual bool is_loaded() const { return false; }
    // The address of the named function of the open module; null when unloaded or missing.
    virtual void* resolve(const std::u16string& function_name) { return nullptr; }
};

// A resource type or name: a number or a text.
struct ResourceId {
    bool numeric = false;
    int32_t number = 0;
    std::u16string name;  // empty when numeric
};

// A module file opened only for its resources.
class ResourceLoader {
public:
    virtual ~ResourceLoader() = default;
    // The resource types, in the order the file lists them; empty when unloaded.
    virtual std::vector<ResourceId> enum_types() = 0;
    // The resource names of one type, in file order; empty when unloaded or the type is missing.
    virtual std::vector<ResourceId> enum_names(const ResourceId& type) = 0;
    // The bytes of one resource (owned by the loader, valid until unload); null with size 0 when
    // the resource is missing.
    virtual const void* find_resource(const ResourceId& name, const ResourceId& type, size_t* size) = 0;
};

// A module loader that is also a resource loader.
class ResourceFileLoader : public ModuleLoader, public ResourceLoader {};

// The platform's library loader: load(name) opens the library `folder` + name, where folder is the
// running program's folder (with a trailing '/'). Names that are empty, ".", ".." or hold a path
// separator ('/' or '\') or a NUL are refused; the system search path and the current folder are
// never used. A library that cannot be opened is not logged.
std::unique_ptr<ModuleLoader> make_library_loader();
// The same beside another absolute folder (tests); an empty or relative folder refuses every name.
std::unique_ptr<ModuleLoader> make_library_loader_in(const std::u16string& folder);

// The platform's resource loader: load(path) opens the file read-only ('\' read as '/'), without
// running any of its code; a file that cannot be opened is logged at LOG_WARN as
// "LoadLibrary failed with error <errno>: <system text>".
std::unique_ptr<ResourceFileLoader> make_resource_file_loader();

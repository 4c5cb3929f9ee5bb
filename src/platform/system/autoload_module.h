// A library bound at run time: its functions are looked up by name into function-pointer variables,
// so that a feature whose library or function is missing finds a null pointer and does without.
//
// Invariant: the module owns exactly one loader once constructed (load() replaces it); after
// resolve_functions() every registered variable holds either null or the address the current
// loader resolved for its name, and is null whenever the module is not loaded. Nothing is logged.
// The library is closed only by the destructor (when loaded), never by load().
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/module_loader.h"

class AutoloadModule {
public:
    using ModuleLoader = ::ModuleLoader;

    // An empty function list, then load(module_name).
    explicit AutoloadModule(const std::u16string& module_name);
    // Unloads when loaded; then the loader is deleted.
    virtual ~AutoloadModule();
    AutoloadModule(const AutoloadModule&) = delete;
    AutoloadModule& operator=(const AutoloadModule&) = delete;

    // Replaces the loader by a new platform library loader and loads the name with it (see
    // make_library_loader). The previous loader is deleted without unloading its library.
    void load(const std::u16string& module_name);
    // The same with a given loader (null gives a loader that never loads).
    void load_with(std::unique_ptr<ModuleLoader> loader, const std::u16string& module_name);
    bool is_loaded() const;
    // For every registered function in order: its variable becomes null, then, when loaded, the
    // loader's address for its name (null when missing).
    void resolve_functions();

protected:
    // Sets up the module without a loader and without loading anything (a holder that brings its
    // own loader through set_loader).
    struct Unloaded {};
    explicit AutoloadModule(Unloaded);
    // Replaces the loader as load_with does, without loading.
    void set_loader(std::unique_ptr<ModuleLoader> loader);
    ModuleLoader* loader() const { return loader_.get(); }

    // Appends a function: its name and the function-pointer variable resolve_functions fills.
    template <class F>
    void register_function(const char16_t* name, F** variable) {
        static_assert(sizeof(F*) == sizeof(void*), "function pointers are stored as addresses");
        functions_.push_back({name, variable});
    }

private:
    struct Registered {
        std::u16string name;
        void* variable;  // address of a pointer-sized function-pointer variable
    };
    std::vector<Registered> functions_;
    std::unique_ptr<ModuleLoader> loader_;
};

#include "platform/system/autoload_module.h"

#include <utility>

AutoloadModule::AutoloadModule(const std::u16string& module_name) { load(module_name); }

AutoloadModule::AutoloadModule(Unloaded) {}

AutoloadModule::~AutoloadModule() {
    if (is_loaded()) loader_->unload();
}

void AutoloadModule::load(const std::u16string& module_name) { load_with(make_library_loader(), module_name); }

void AutoloadModule::load_with(std::unique_ptr<ModuleLoader> loader, const std::u16string& module_name) {
    set_loader(std::move(loader));
    loader_->load(module_name);
}

void AutoloadModule::set_loader(std::unique_ptr<ModuleLoader> loader) {
    loader_ = loader ? std::move(loader) : std::make_unique<ModuleLoader>();
}

bool AutoloadModule::is_loaded() const { return loader_ && loader_->is_loaded(); }

void AutoloadModule::resolve_functions() {
    for (const Registered& function : functions_) {
        void* address = is_loaded() ? loader_->resolve(function.name) : nullptr;
        // Copied bytewise: the variable is a function pointer, the address a data pointer.
        std::memcpy(function.variable, &address, sizeof address);
    }
}

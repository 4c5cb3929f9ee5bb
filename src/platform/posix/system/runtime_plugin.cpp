// Plugins opened from libquorel's own folder on first use.
#include "platform/posix/system/runtime_plugin.h"

#include <dlfcn.h>

#include <cassert>
#include <cstring>
#include <map>
#include <string>

#include "support/core/error_log.h"
#include "support/core/gc.h"

namespace {

// The folder holding this library, with a trailing '/', or "" when the loader cannot say.
std::string own_folder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&own_folder), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Open plugins by file name; a null handle records a failed open.
std::map<std::string, void*>& opened() {
    static std::map<std::string, void*> plugins;
    return plugins;
}

void* plugin_handle(const char* plugin_file) {
    assert(plugin_file && !std::strchr(plugin_file, '/'));
    auto found = opened().find(plugin_file);
    if (found != opened().end()) return found->second;
    std::string folder = own_folder();
    void* handle = nullptr;
    if (folder.empty() || folder.front() != '/') {
        log_printf(LOG_ERROR, "Cannot find the runtime's folder to load %s", plugin_file);
    } else {
        // RTLD_GLOBAL: the plugin's own dependencies (and their type information) are shared with
        // anything else in the process that uses the same libraries.
        handle = gc_dlopen((folder + plugin_file).c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) log_printf(LOG_ERROR, "Cannot load %s: %s", plugin_file, dlerror());
    }
    opened().emplace(plugin_file, handle);
    return handle;
}

}  // namespace

void* runtime_plugin_symbol(const char* plugin_file, const char* symbol) {
    void* handle = plugin_handle(plugin_file);
    if (!handle) return nullptr;
    void* address = dlsym(handle, symbol);
    if (!address) log_printf(LOG_ERROR, "%s lacks %s", plugin_file, symbol);
    return address;
}

#include "objects/system/file_watcher_object.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "platform/files/path_watcher.h"
#include "support/core/error_log.h"

namespace {

// The watchers of the live file_watcher objects. The table does not keep the objects alive: the
// collector does not look into it.
std::mutex g_lock;
std::unordered_map<object*, std::unique_ptr<PathWatcher>>& watchers() {
    static auto* table = new std::unordered_map<object*, std::unique_ptr<PathWatcher>>();
    return *table;
}

PathWatcher* watcher_of(object* self) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = watchers().find(self);
    return it == watchers().end() ? nullptr : it->second.get();
}

}  // namespace

extern "C" {

void C1__v__PZ12file_watcher(object* self) {
    if (!self) return;
    object_construct(self);
    std::unique_ptr<PathWatcher> watcher = make_path_watcher([self](PathWatcher::Change change, const std::string& path) {
        Layer* layer = self->LAYER;
        if (!layer) return;
        if (change == PathWatcher::Change::FOLDER)
            layer->post_path_changed(self, path);
        else
            layer->post_file_changed(self, path);
    });
    std::lock_guard<std::mutex> hold(g_lock);
    watchers()[self] = std::move(watcher);
}

void D1__v__PZ12file_watcher(object* self) {
    std::unique_ptr<PathWatcher> gone;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        auto it = watchers().find(self);
        if (it == watchers().end()) return;
        gone = std::move(it->second);
        watchers().erase(it);
    }
}

void add_path__v__PZ12file_watcherPZ6string(object* self, string* path) {
    PathWatcher* watcher = watcher_of(self);
    if (!watcher || string_is_empty(path)) return;
    std::u16string wide = string_to_wstring(path);
    if (!watcher->add(wide)) log_printf(LOG_WARN, "file_watcher.add_path failed, '%ls' cannot be watched.", wide.c_str());
}

void remove_path__v__PZ12file_watcherPZ6string(object* self, string* path) {
    PathWatcher* watcher = watcher_of(self);
    if (watcher && !string_is_empty(path)) watcher->remove(string_to_wstring(path));
}

}  // extern "C"

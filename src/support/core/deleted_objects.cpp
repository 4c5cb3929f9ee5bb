// Deleted objects (see deleted_objects.h): the marking, the class ids kept for the collector's
// finalisers and the question whether an object needs one.
#include "support/core/deleted_objects.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "support/core/spin_lock.h"

namespace {

// Deleted object address -> the class id it had. Plain memory keyed by address: the collector does
// not see it, so it keeps nothing alive. Made on first use and never destroyed, since finalisers
// may still run while the process ends.
struct DeletedTable {
    SpinLock lock;
    std::unordered_map<uintptr_t, int32_t> classes;
};

DeletedTable& table() {
    static auto* deleted = new DeletedTable();
    return *deleted;
}

std::atomic<ClassFinalizerQuery> g_class_finalizer_query{nullptr};

}  // namespace

void object_mark_deleted(object* obj, bool keep_class) {
    if (!obj || obj->type == TYPE_DELETED_OBJECT) return;
    if (keep_class) {
        DeletedTable& t = table();
        std::lock_guard<SpinLock> hold(t.lock);
        t.classes[reinterpret_cast<uintptr_t>(obj)] = obj->type;
    }
    obj->type = TYPE_DELETED_OBJECT;
}

int32_t object_class_id(const object* obj) {
    if (obj->type != TYPE_DELETED_OBJECT) return obj->type;
    DeletedTable& t = table();
    std::lock_guard<SpinLock> hold(t.lock);
    auto it = t.classes.find(reinterpret_cast<uintptr_t>(obj));
    return it == t.classes.end() ? TYPE_DELETED_OBJECT : it->second;
}

void object_forget_deleted(const object* obj) {
    if (!obj || obj->type != TYPE_DELETED_OBJECT) return;
    DeletedTable& t = table();
    std::lock_guard<SpinLock> hold(t.lock);
    t.classes.erase(reinterpret_cast<uintptr_t>(obj));
}

size_t deleted_object_count() {
    DeletedTable& t = table();
    std::lock_guard<SpinLock> hold(t.lock);
    return t.classes.size();
}

void set_class_finalizer_query(ClassFinalizerQuery query) { g_class_finalizer_query.store(query); }

ClassFinalizerQuery class_finalizer_query() { return g_class_finalizer_query.load(); }

bool object_needs_class_finalizer(const object* obj) {
    ClassFinalizerQuery query = g_class_finalizer_query.load();
    return !query || query(obj);
}

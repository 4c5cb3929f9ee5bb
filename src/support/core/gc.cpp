#include "support/core/gc.h"
#include "support/core/gc_stress.h"
#include "support/core/gc_headroom.h"

#include <dlfcn.h>
#include <gc/gc.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/core/object.h"
#include "support/core/counters.h"
#include "support/core/deleted_objects.h"
#include "support/core/error_log.h"
#include "support/core/fault_guard.h"
#include "support/core/runtime_switches.h"
#include "support/core/stat_counters.h"

namespace {

GcLayerOps g_layer_ops{};

// The orphan table of the "show-orphans" diagnostic: object address -> marked for deletion.
// Plain memory keyed by address: it must not keep the objects alive.
struct OrphanTable {
    std::mutex lock;
    std::map<uintptr_t, bool> entries;
};
OrphanTable* g_orphans = nullptr;

void silent_warning(char*, GC_word) {}

// The stress mode (gc_stress.h): a full collection every g_stress_period allocations, 0 being off.
std::atomic<uint32_t> g_stress_period{0};
std::atomic<uint32_t> g_stress_allocations{0};

// The period QUOREL_GC_STRESS asks for: a positive decimal number, 0 (off) for anything else.
uint32_t stress_period_from_environment() {
    const char* text = std::getenv("QUOREL_GC_STRESS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    unsigned long period = std::strtoul(text, &end, 10);
    if (*end != '\0' || period > UINT32_MAX) return 0;
    return static_cast<uint32_t>(period);
}

// An allocation the collector cannot satisfy (a text of billions of units, say): inside a guarded
// script call the call fails as a fault does, after this line, and the program goes on with its
// next event (what the call had made is the collector's to reclaim); elsewhere the caller gets null.
void* GC_CALLBACK out_of_memory(size_t bytes) {
    log_printf(LOG_ERROR, "Out of memory: %llu bytes cannot be allocated.", static_cast<unsigned long long>(bytes));
    fail_guarded_call();
    return nullptr;
}

// The name under which the loader lists the collector's own library: set by gc_startup, null when
// it could not be found. The collector's library is never unloaded, so the name stays valid.
const char* g_collector_library = nullptr;

// The collector's own library as the loader lists it, or null when it cannot be found.
const char* find_collector_library() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&GC_gcollect), &info) || !info.dli_fname || !*info.dli_fname) return nullptr;
    return info.dli_fname;
}

// Whether the collector scans a loaded library's data as roots. The system's shared libraries hold
// no pointers into the collected heap in their static data (only the runtime, the program and
// modules of our own do), and with a few hundred of them loaded, scanning their data segments on
// every collection costs more than the marking of the heap itself.
// The collector's own library is the exception: its table of threads, in its own data, is all that
// refers to the record of a thread that has ended and is not joined or detached yet (a process
// object's completion watch waits until the next open). Unscanned, that record was taken back, and
// the next collection, stopping the threads, signalled thread 0 or a stale one and the process
// crashed or aborted ("pthread_kill failed at suspend"). Every library is scanned when the
// collector's could not be found. Called with the loader's lock held: it only compares names.
int GC_CALLBACK scans_library_data(const char* name, void*, size_t) {
    if (!name || !g_collector_library || std::strcmp(name, g_collector_library) == 0) return 1;
    return std::strncmp(name, "/usr/lib/", 9) != 0 && std::strncmp(name, "/lib/", 5) != 0;
}

const char* name_of(object* obj) {
    if (g_layer_ops.object_name) return g_layer_ops.object_name(obj);
    return "(null)";
}

bool show_orphans() { return runtime_switches().show_orphans != 0; }

void count_finalized(void* block) {
    counters::NumFinalizedObjects->increment();
    counters::BytesLeakedObjects->subtract(static_cast<int32_t>(GC_size(block)));
}

void object_finalizer(void* block, void*) {
    if (!block) return;
    auto* obj = static_cast<object*>(block);
    count_finalized(block);
    if (show_orphans()) {
        if (!obj->LAYER) {
            // Collected without a layer: no message, but the entry goes, so that the leak report
            // never reads the memory of an object that no longer exists.
            std::lock_guard<std::mutex> hold(g_orphans->lock);
            g_orphans->entries.erase(reinterpret_cast<uintptr_t>(block));
            object_forget_deleted(obj);
            return;
        }
        std::lock_guard<std::mutex> hold(g_orphans->lock);
        auto it = g_orphans->entries.find(reinterpret_cast<uintptr_t>(block));
        if (it != g_orphans->entries.end()) {
            log_printf(LOG_DEBUG2, "Collected %p '%s'.", block, name_of(obj));
            g_orphans->entries.erase(it);
        }
    }
    if (obj->LAYER && g_layer_ops.run_class_finalizer) g_layer_ops.run_class_finalizer(obj->LAYER, obj);
    object_forget_deleted(obj);
}

// Reads one "Key: value kB" line of a /proc file; 0 when absent.
int64_t proc_kib(const char* path, const char* key) {
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    char line[256];
    size_t key_len = strlen(key);
    int64_t value = 0;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, key, key_len) == 0 && line[key_len] == ':') {
            value = strtoll(line + key_len + 1, nullptr, 10);
            break;
        }
    }
    fclose(f);
    return value;
}

}  // namespace

void* tracked_malloc(size_t size, const char*, int) { return malloc(size); }
void* tracked_calloc(size_t count, size_t size, const char*, int) { return calloc(count, size); }
void* tracked_realloc(void* block, size_t size, const char*, int) { return realloc(block, size); }
void tracked_free(void* block, const char*) { free(block); }

uint32_t gc_stress_period() {
    return runtime_switches().stress_gc ? 1 : g_stress_period.load(std::memory_order_relaxed);
}

void gc_set_stress_period(uint32_t period) {
    g_stress_period.store(period, std::memory_order_relaxed);
    g_stress_allocations.store(0, std::memory_order_relaxed);
}

void gc_stress_point() {
    uint32_t period = gc_stress_period();
    if (period == 0) return;
    if ((g_stress_allocations.fetch_add(1, std::memory_order_relaxed) + 1) % period == 0) GC_gcollect();
}

void* gc_alloc(size_t size, const char*, int) {
    if (gc_stress_period() != 0)
        gc_stress_point();
    else
        gc_headroom_apply();
    return GC_MALLOC(size);
}
void* gc_alloc_record(size_t size, const char* file, int line) {
    // The collector rounds (request + 1) up to whole granules; size - 1 + 1 rounds to the granules
    // that size itself needs, so the block is never smaller than the record.
    return gc_alloc(size > 1 && GC_get_all_interior_pointers() ? size - 1 : size, file, line);
}

void* gc_alloc_uncollectable(size_t size, const char*, int) { return GC_MALLOC_UNCOLLECTABLE(size); }
void gc_release(void* block, const char*, int) { GC_FREE(block); }

void gc_collect_full(const char*, int) { GC_gcollect(); }

bool gc_collect_step() { return GC_collect_a_little() != 0; }

size_t gc_size(const void* block) { return block ? GC_size(block) : 0; }

void gc_add_roots(void* start, size_t length) {
    if (!GC_is_init_called()) GC_INIT();
    GC_add_roots(start, static_cast<char*>(start) + length);
}

void gc_remove_roots(void* start, size_t length) {
    if (GC_is_init_called()) GC_remove_roots(start, static_cast<char*>(start) + length);
}

namespace {
GC_finalization_proc as_finalizer(void (*function)(void*)) {
    return reinterpret_cast<GC_finalization_proc>(reinterpret_cast<void*>(function));
}
}  // namespace

void gc_register_finalizer(void* block, void (*function)(void*)) {
    GC_REGISTER_FINALIZER_IGNORE_SELF(block, as_finalizer(function), nullptr, nullptr, nullptr);
}

void gc_register_finalizer_no_order(void* block, void (*function)(void*)) {
    GC_REGISTER_FINALIZER_NO_ORDER(block, as_finalizer(function), nullptr, nullptr, nullptr);
}

void gc_enable_collection() { GC_enable(); }
void gc_disable_collection() { GC_disable(); }

namespace {
// Whether the collector collects before every expansion of the heap, the setting outside growth
// scopes. It does not: the heap grows by the collector's own measure, collecting once a share of
// it (the free space divisor's) has been allocated since the last collection and growing
// otherwise. Collecting before every expansion made a program that builds a large heap mark all
// of it again for each new block: 1,000,000 small objects took 78 full collections and 3.4 s
// stopped, the late ones walking 300 MiB and freeing nothing.
constexpr int kDontExpand = 0;
std::mutex g_growth_lock;
int g_growth_depth = 0;
}  // namespace

void gc_begin_growth() {
    std::lock_guard<std::mutex> hold(g_growth_lock);
    if (g_growth_depth++ == 0) GC_set_dont_expand(0);
}

void gc_end_growth() {
    std::lock_guard<std::mutex> hold(g_growth_lock);
    assert(g_growth_depth > 0);
    if (--g_growth_depth == 0) GC_set_dont_expand(kDontExpand);
}

int gc_run_finalizers() { return GC_invoke_finalizers(); }

void gc_startup() {
    GC_set_dont_expand(kDontExpand);
    GC_set_finalize_on_demand(1);
    g_collector_library = find_collector_library();
    GC_register_has_static_roots_callback(scans_library_data);
    GC_INIT();
    GC_allow_register_threads();
    GC_set_warn_proc(silent_warning);
    GC_set_oom_fn(out_of_memory);
    gc_headroom_start();
    gc_set_stress_period(stress_period_from_environment());
}

GcThreadScope::GcThreadScope() {
    if (GC_thread_is_registered()) return;
    GC_stack_base base;
    if (GC_get_stack_base(&base) == GC_SUCCESS && GC_register_my_thread(&base) == GC_SUCCESS) registered_ = true;
}

GcThreadScope::~GcThreadScope() {
    if (registered_) GC_unregister_my_thread();
}

void gc_run_blocking(void (*function)(void*), void* context) {
    if (!GC_thread_is_registered()) {
        function(context);
        return;
    }
    struct Blocking {
        void (*function)(void*);
        void* context;
    } blocking{function, context};
    GC_do_blocking([](void* b) -> void* {
        auto* call = static_cast<Blocking*>(b);
        call->function(call->context);
        return nullptr;
    }, &blocking);
}

void gc_set_layer_ops(const GcLayerOps& ops) { g_layer_ops = ops; }

GcLayerOps gc_layer_ops() { return g_layer_ops; }

void gc_orphans_build() { g_orphans = new OrphanTable(); }

void gc_orphans_destroy() {
    delete g_orphans;
    g_orphans = nullptr;
}

void gc_report_orphans() {
    if (!g_orphans) return;
    std::vector<uintptr_t> alive;
    {
        std::lock_guard<std::mutex> hold(g_orphans->lock);
        for (const auto& [address, marked] : g_orphans->entries) alive.push_back(address);
    }
    std::map<std::string, int> by_name;
    for (uintptr_t address : alive) ++by_name[name_of(reinterpret_cast<object*>(address))];
    for (const auto& [name, count] : by_name) log_printf(LOG_INFO, "Leaked '%s' x%d.", name.c_str(), count);
}

size_t gc_orphan_count() {
    std::lock_guard<std::mutex> hold(g_orphans->lock);
    return g_orphans->entries.size();
}

bool gc_orphan_known(const void* obj, bool* marked) {
    std::lock_guard<std::mutex> hold(g_orphans->lock);
    auto it = g_orphans->entries.find(reinterpret_cast<uintptr_t>(obj));
    if (it == g_orphans->entries.end()) return false;
    if (marked) *marked = it->second;
    return true;
}

extern "C" {

void gcroot__v__Pci(char* address, int32_t length) {
    if (address && length > 0) gc_add_roots(address, static_cast<size_t>(length));
}

char* gcmalloc__Pc__i(int32_t size) {
    void* block = gc_alloc(size > 0 ? static_cast<size_t>(size) : 1, __FILE__, __LINE__);
    if (!block) return nullptr;
    auto bytes = static_cast<int32_t>(gc_size(block));
    counters::NumAllocatedObjects->increment();
    counters::BytesAllocatedObjects->add(bytes);
    counters::BytesLeakedObjects->add(bytes);
    // Script objects refer to each other freely (owners, parents, handlers): cycles must not keep
    // them from being finalised.
    GC_REGISTER_FINALIZER_NO_ORDER(block, object_finalizer, nullptr, nullptr, nullptr);
    if (show_orphans()) {
        std::unique_lock<std::mutex> hold(g_orphans->lock);
        bool inserted = g_orphans->entries.emplace(reinterpret_cast<uintptr_t>(block), false).second;
        hold.unlock();
        if (inserted)
            log_printf(LOG_DEBUG2, "Allocated %p.", block);
        else
            log_printf(LOG_DEBUG1, "Object %p has somehow already been allocated.", block);
    }
    return static_cast<char*>(block);
}

void gcfree__v__PPc(char** reference) {
    if (!reference || !*reference) return;
    auto* obj = reinterpret_cast<object*>(*reference);
    auto bytes = static_cast<int32_t>(gc_size(obj));
    counters::NumFreedObjects->increment();
    counters::BytesFreedObjects->add(bytes);
    if (!object_is_deleted(obj)) {
        // The memory stays while other references remain; they now read the object as deleted.
        bool finalize_later = show_orphans() || object_needs_class_finalizer(obj);
        object_mark_deleted(obj, finalize_later);
        if (!finalize_later) {
            // Nothing is left to do when it is reclaimed: without a finaliser it is freed as soon
            // as nothing refers to it. Objects waiting for their finaliser stay until a frame runs
            // the finalisers, and every collection walks them all: a long method making and
            // deleting many objects would pile them up and slow down with each one.
            GC_finalization_proc previous = nullptr;
            void* data = nullptr;
            GC_REGISTER_FINALIZER_NO_ORDER(obj, nullptr, nullptr, &previous, &data);
            if (previous == object_finalizer) count_finalized(obj);
            else if (previous) GC_REGISTER_FINALIZER_NO_ORDER(obj, previous, data, nullptr, nullptr);  // not ours
        }
    }
    if (obj->LAYER) {
        if (g_layer_ops.forget_object) g_layer_ops.forget_object(obj->LAYER, obj);
        if (g_layer_ops.tree_remove) g_layer_ops.tree_remove(obj->LAYER, obj);
    }
    if (show_orphans()) {
        std::unique_lock<std::mutex> hold(g_orphans->lock);
        auto it = g_orphans->entries.find(reinterpret_cast<uintptr_t>(obj));
        if (it == g_orphans->entries.end()) {
            hold.unlock();
            log_printf(LOG_DEBUG2, "Trying to delete an invalid object %p.", static_cast<void*>(obj));
        } else if (it->second) {
            hold.unlock();
            log_printf(LOG_DEBUG2, "Have already marked %p '%s' for deletion.", static_cast<void*>(obj), name_of(obj));
        } else {
            it->second = true;
            hold.unlock();
            log_printf(LOG_DEBUG2, "Marked %p '%s' for deletion.", static_cast<void*>(obj), name_of(obj));
        }
    }
    *reference = nullptr;
}

void gc_collect__v__v() {
    log_printf(LOG_DEBUG2, "collect.");
    gc_collect_full(__FILE__, __LINE__);
}

void gc_collect_a_little__v__v() {
    log_printf(LOG_DEBUG2, "collect a little.");
    gc_collect_step();
}

// Both test the collector's disable count first, so script calls keep it at 0 or 1.
void gc_enable__v__v() {
    if (!GC_is_disabled()) return;
    log_printf(LOG_DEBUG2, "gc enabled.");
    gc_enable_collection();
}

void gc_disable__v__v() {
    if (GC_is_disabled()) return;
    log_printf(LOG_DEBUG2, "gc disabled.");
    gc_disable_collection();
}

int64_t gc_bytes__x__v() { return static_cast<uint32_t>(GC_get_total_bytes()); }

int64_t private_bytes__x__v() {
    // Private usage: the process's anonymous resident memory plus what of it is swapped out.
    int64_t kib = proc_kib("/proc/self/status", "RssAnon") + proc_kib("/proc/self/status", "VmSwap");
    return static_cast<uint32_t>(kib * 1024);
}

int64_t pagefile_usage_bytes__x__v() {
    // The system's commit total: committed address space, as a 64-bit product (not wrapped).
    int64_t pages = proc_kib("/proc/meminfo", "Committed_AS") * 1024 / sysconf(_SC_PAGESIZE);
    return pages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

}  // extern "C"

extern "C" void* GC_dlopen(const char* path, int mode);

void* gc_dlopen(const char* path, int mode) { return GC_dlopen(path, mode); }

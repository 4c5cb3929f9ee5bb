// The collector front: the one layer through which the runtime and compiled programs use the
// Boehm-Demers-Weiser collector.
//
// Script objects, strings, variants, maps and the runtime's lists of them live on the collected
// heap. Finalisers are queued by the collector and run on demand (gc_run_finalizers), on the main
// thread, once per frame and at shutdown, so class finalisers never run on a worker thread.
// Threads that the runtime did not create through the collector's wrapper register with
// GcThreadScope for as long as they touch collected memory.
#pragma once

#include <cstddef>
#include <cstdint>

struct object;
class Layer;

// Plain (non-collected) heap, taking the caller's source position for diagnostics (not recorded).
void* tracked_malloc(size_t size, const char* file, int line);
void* tracked_calloc(size_t count, size_t size, const char* file, int line);
void* tracked_realloc(void* block, size_t size, const char* file, int line);
void tracked_free(void* block, const char* file);

// Collected heap.
void* gc_alloc(size_t size, const char* file, int line);                // zeroed, scanned
void* gc_alloc_uncollectable(size_t size, const char* file, int line);  // scanned, never collected
// gc_alloc for a record that nothing keeps a pointer just past the end of and whose last 8 bytes hold
// no pointer (a string object: its inline text sits last). So that a pointer past the end still
// counts as pointing into its block, the collector adds a byte to every request when it honours
// pointers into a block's interior, which rounds a 32-byte string object up to 48 bytes; and it
// never scans a block's last word for pointers, since that word holds the added byte. Such a record
// asks for one byte less and gets exactly its size.
void* gc_alloc_record(size_t size, const char* file, int line);
void gc_release(void* block, const char* file, int line);
void gc_collect_full(const char* file, int line);
bool gc_collect_step();
size_t gc_size(const void* block);
void gc_add_roots(void* start, size_t length);
// Stops scanning what gc_add_roots registered over [start, start + length).
void gc_remove_roots(void* start, size_t length);
// Registers the function to run when the block becomes unreachable. Pointers from the block into
// itself (a string's inline buffer) do not keep it from being finalised; other finalisable blocks
// it points to are finalised after it.
void gc_register_finalizer(void* block, void (*function)(void* block));
// The same without any ordering: for blocks that sit in cycles (a tree whose nodes point back to
// its header, script objects that refer to each other), which ordered finalisation never reaches.
void gc_register_finalizer_no_order(void* block, void (*function)(void* block));
void gc_enable_collection();
void gc_disable_collection();
// Between these (counted, from any thread) a full heap grows by the collector's own measure instead
// of being collected before every new block: a collection runs once enough has been allocated since
// the last one (reclaiming the garbage of before), otherwise the heap expands. For natives that build
// one large result of fresh blocks, which collecting on every block would mark again and again.
void gc_begin_growth();
void gc_end_growth();
// dlopen, kept from racing a collection: a thread stopped by the collector while it holds the
// dynamic loader's lock would block the collector's own walk of the loaded libraries.
void* gc_dlopen(const char* path, int mode);
// Runs the finalisers the collector has queued; returns how many ran.
int gc_run_finalizers();
// Collector set-up; called once by the library's entry at load.
void gc_startup();

// Registers the calling thread with the collector while in scope (for threads not made by the
// collector's thread wrapper); does nothing for a thread already registered.
class GcThreadScope {
public:
    GcThreadScope();
    ~GcThreadScope();
    GcThreadScope(const GcThreadScope&) = delete;
    GcThreadScope& operator=(const GcThreadScope&) = delete;

private:
    bool registered_ = false;
};

// Runs function(context) as a blocking call of a registered thread: meanwhile the collector neither
// stops the thread nor interrupts its system calls with its stop signal, and scans its stack as it
// was on entry. For a wait on a socket or a file while collected objects stay referenced further up
// the stack; the function must not touch collected memory. On an unregistered thread it simply runs.
void gc_run_blocking(void (*function)(void* context), void* context);

// What the collector front needs of an object's owning layer. The host installs the real
// operations when it starts; until then objects with a layer cannot exist.
struct GcLayerOps {
    void (*forget_object)(Layer* layer, object* obj);      // drop tweens animating the object
    void (*tree_remove)(Layer* layer, object* obj);        // take the object's subtree out of the tree
    void (*run_class_finalizer)(Layer* layer, object* obj); // the class's native finaliser, if any
    const char* (*object_name)(object* obj);               // the object's name, "(null)" when unnamed
};
void gc_set_layer_ops(const GcLayerOps& ops);
GcLayerOps gc_layer_ops();

// Number of entries of the orphan table (the "show-orphans" diagnostic), and whether one is marked.
size_t gc_orphan_count();
bool gc_orphan_known(const void* obj, bool* marked);
// The report of leaked objects: the objects the orphan table still lists, counted by object name,
// logged at INFO as "Leaked '<name>' x<count>." in name order. Nothing when the table is empty.
void gc_report_orphans();
// Builds the (empty) orphan table; part of the library's globals.
void gc_orphans_build();
void gc_orphans_destroy();

extern "C" {
void gcroot__v__Pci(char* address, int32_t length);
char* gcmalloc__Pc__i(int32_t size);
void gcfree__v__PPc(char** reference);

void gc_collect__v__v();
void gc_collect_a_little__v__v();
void gc_enable__v__v();
void gc_disable__v__v();
int64_t gc_bytes__x__v();
int64_t private_bytes__x__v();
int64_t pagefile_usage_bytes__x__v();
}

#include "support/core/gc.h"

#include <gc/gc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>
#include <thread>

#include "support/core/object.h"
#include "support/core/counters.h"
#include "support/core/deleted_objects.h"
#include "support/core/gc_containers.h"
#include "helpers/log_capture.h"
#include "support/core/runtime_switches.h"
#include "support/core/stat_counters.h"

namespace {

std::atomic<int> g_class_finalizers{0};
std::atomic<int> g_forgotten{0};
std::atomic<int> g_removed{0};

void fake_forget(Layer*, object*) { ++g_forgotten; }
void fake_remove(Layer*, object*) { ++g_removed; }
// Counts only objects of the test that is looking (its marker type): the collector is conservative,
// so garbage of earlier tests may be finalised at any later collection.
std::atomic<int32_t> g_marker{0};
void fake_class_finalizer(Layer*, object* obj) {
    if (object_class_id(obj) == g_marker) ++g_class_finalizers;
}
const char* fake_name(object* obj) { return obj->NAMEREF < 0 ? "(null)" : "named"; }
// Objects of the looking test's marker type have a class finaliser of their own, others none.
bool fake_needs_finalizer(const object* obj) { return object_class_id(obj) == g_marker; }

Layer* const kFakeLayer = reinterpret_cast<Layer*>(0x5000);

object* new_object(Layer* layer, int32_t size = 64, int32_t type = 1) {
    auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(size));
    obj->NAMEREF = 7;
    obj->LAYER = layer;
    obj->type = type;
    return obj;
}

// Allocates objects and forgets them, in a frame of its own so no pointer stays on the caller's stack.
__attribute__((noinline)) void make_garbage(Layer* layer, int count, bool delete_them, int32_t type = 1) {
    for (int i = 0; i < count; ++i) {
        char* obj = reinterpret_cast<char*>(new_object(layer, 64, type));
        if (delete_them) gcfree__v__PPc(&obj);
    }
}

__attribute__((noinline)) void clear_stack() {
    volatile char scratch[16384];
    memset(const_cast<char*>(scratch), 0, sizeof scratch);
}

void collect_and_finalize() {
    clear_stack();
    for (int i = 0; i < 3; ++i) {
        gc_collect_full(__FILE__, __LINE__);
        gc_run_finalizers();
    }
}

class GcFront : public testing::Test {
protected:
    void SetUp() override {
        saved_ops_ = gc_layer_ops();
        gc_set_layer_ops({fake_forget, fake_remove, fake_class_finalizer, fake_name});
        saved_query_ = class_finalizer_query();
        set_class_finalizer_query(fake_needs_finalizer);
        collect_and_finalize();  // what earlier tests left behind is finalised before counting
        // The collector is conservative: an object an earlier test traced may still be alive and
        // leave the orphan table at any later collection, so each test starts with an empty table.
        gc_orphans_destroy();
        gc_orphans_build();
        g_class_finalizers = g_forgotten = g_removed = 0;
    }
    void TearDown() override {
        runtime_switches().show_orphans = 0;
        collect_and_finalize();  // finalise what can be while the fake layer's operations are in place
        gc_set_layer_ops(saved_ops_);
        set_class_finalizer_query(saved_query_);
    }

    GcLayerOps saved_ops_{};
    ClassFinalizerQuery saved_query_ = nullptr;
};

}  // namespace

TEST_F(GcFront, AllocationAndDeletionMoveTheObjectCounters) {
    int32_t allocated = counters::NumAllocatedObjects->cur;
    int32_t bytes = counters::BytesAllocatedObjects->cur;
    int32_t freed = counters::NumFreedObjects->cur;
    char* obj = reinterpret_cast<char*>(new_object(kFakeLayer, 40));
    EXPECT_EQ(counters::NumAllocatedObjects->cur, allocated + 1);
    EXPECT_EQ(counters::BytesAllocatedObjects->cur, bytes + static_cast<int32_t>(gc_size(obj)));
    EXPECT_GE(gc_size(obj), 40u);

    gcfree__v__PPc(&obj);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(counters::NumFreedObjects->cur, freed + 1);
    EXPECT_EQ(g_forgotten, 1);
    EXPECT_EQ(g_removed, 1);

    // Deleting through a reference that holds null changes nothing.
    int32_t updates = counters::NumFreedObjects->updates;
    gcfree__v__PPc(&obj);
    gcfree__v__PPc(nullptr);
    EXPECT_EQ(counters::NumFreedObjects->updates, updates);
}

TEST_F(GcFront, ClassFinalizerRunsOnlyForObjectsOfALayer) {
    int32_t finalized = counters::NumFinalizedObjects->cur;
    g_marker = 0x0C1A55;
    make_garbage(nullptr, 200, false, g_marker);
    collect_and_finalize();
    EXPECT_GT(counters::NumFinalizedObjects->cur, finalized);
    EXPECT_EQ(g_class_finalizers, 0);

    g_marker = 0x0C1A56;
    make_garbage(kFakeLayer, 200, false, g_marker);
    collect_and_finalize();
    EXPECT_GT(g_class_finalizers, 0);
}

// A deleted object stays in memory, read as deleted through every other reference, until the
// collector finds it unreachable; then its class finaliser runs as for the class it was made as
// and the class id kept for it is dropped.
TEST_F(GcFront, ADeletedObjectIsMarkedAndFinalisedAsItsClass) {
    g_marker = 0x0C1A57;
    object* obj = new_object(kFakeLayer, 64, g_marker);
    char* first = reinterpret_cast<char*>(obj);
    gcfree__v__PPc(&first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(obj->type, TYPE_DELETED_OBJECT);
    EXPECT_TRUE(object_is_deleted(obj));
    EXPECT_EQ(object_class_id(obj), g_marker);
    EXPECT_EQ(obj->NAMEREF, 7) << "nothing of it is freed while a reference holds it";
    char* second = reinterpret_cast<char*>(obj);
    gcfree__v__PPc(&second);  // deleting again through another reference
    EXPECT_EQ(object_class_id(obj), g_marker);
    EXPECT_FALSE(object_is_deleted(nullptr));
    obj = nullptr;

    size_t kept = deleted_object_count();
    make_garbage(kFakeLayer, 200, true, g_marker);
    EXPECT_GE(deleted_object_count(), kept + 200);
    collect_and_finalize();
    EXPECT_GT(g_class_finalizers, 0) << "finalised as the class it was made as";
    EXPECT_LT(deleted_object_count(), kept + 200) << "the class ids of collected objects are dropped";
}

// A deleted object whose class needs no finaliser leaves the collector nothing to run: it counts as
// finalised at once and is freed as soon as nothing refers to it, without waiting for the next run
// of the finalisers (objects waiting for theirs pile up in a long method and slow every collection).
TEST_F(GcFront, ADeletedObjectWithoutClassFinalizerNeedsNoCollectorFinalizer) {
    g_marker = 0x0C1A58;
    set_class_finalizer_query([](const object*) { return false; });
    int32_t finalized = counters::NumFinalizedObjects->cur;
    size_t kept = deleted_object_count();
    make_garbage(kFakeLayer, 100, true, g_marker);
    EXPECT_EQ(counters::NumFinalizedObjects->cur, finalized + 100);
    EXPECT_EQ(deleted_object_count(), kept) << "no class id is kept";
    collect_and_finalize();
    EXPECT_EQ(g_class_finalizers, 0) << "no collector finaliser ran for them";
}

TEST_F(GcFront, OrphanDiagnosticTracesEachObject) {
    runtime_switches().show_orphans = 1;
    LogCapture capture;
    size_t before = gc_orphan_count();
    make_garbage(kFakeLayer, 100, true);
    EXPECT_EQ(gc_orphan_count(), before + 100);
    collect_and_finalize();
    EXPECT_LT(gc_orphan_count(), before + 100);

    // For some collected object the three lines appear in order.
    auto lines = capture.lines();
    bool found = false;
    for (size_t i = 0; i < lines.size() && !found; ++i) {
        if (lines[i].rfind("DEBUG2\tCollected ", 0) != 0) continue;
        std::string address = lines[i].substr(17, lines[i].find(' ', 17) - 17);
        EXPECT_EQ(lines[i], "DEBUG2\tCollected " + address + " 'named'.");
        auto at = [&](const std::string& text) {
            return std::find(lines.begin(), lines.end(), text) - lines.begin();
        };
        auto allocated = at("DEBUG2\tAllocated " + address + ".");
        auto marked = at("DEBUG2\tMarked " + address + " 'named' for deletion.");
        EXPECT_LT(allocated, marked);
        EXPECT_LT(static_cast<size_t>(marked), i);
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(GcFront, OrphanDiagnosticReportsDoubleAndInvalidDeletes) {
    runtime_switches().show_orphans = 1;
    LogCapture capture;
    object* obj = new_object(kFakeLayer);
    char* first = reinterpret_cast<char*>(obj);
    char* second = first;
    gcfree__v__PPc(&first);
    gcfree__v__PPc(&second);
    bool marked = false;
    EXPECT_TRUE(gc_orphan_known(obj, &marked));
    EXPECT_TRUE(marked);
    EXPECT_TRUE(capture.contains("' for deletion.") && capture.contains("Have already marked "));

    runtime_switches().show_orphans = 0;
    char* unknown = reinterpret_cast<char*>(new_object(kFakeLayer));
    runtime_switches().show_orphans = 1;
    gcfree__v__PPc(&unknown);
    EXPECT_TRUE(capture.contains("Trying to delete an invalid object "));
}

TEST_F(GcFront, DisableTwiceNeedsOneEnable) {
    LogCapture capture;
    gc_enable__v__v();  // already enabled: nothing
    EXPECT_TRUE(capture.lines().empty());
    gc_disable__v__v();
    gc_disable__v__v();
    EXPECT_TRUE(GC_is_disabled());
    gc_enable__v__v();
    EXPECT_FALSE(GC_is_disabled());
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "DEBUG2\tgc disabled.");
    EXPECT_EQ(lines[1], "DEBUG2\tgc enabled.");
}

TEST_F(GcFront, MemoryFiguresArePlausible) {
    int64_t before = gc_bytes__x__v();
    ASSERT_NE(gc_alloc(4096, __FILE__, __LINE__), nullptr);
    EXPECT_GE(gc_bytes__x__v(), before + 4096);
    EXPECT_GT(private_bytes__x__v(), 0);
    EXPECT_GT(pagefile_usage_bytes__x__v(), 0);
}

// Objects reachable only through collected containers (a collected block holding a GcMap, whose
// nodes are collected too) survive full collections while other threads allocate and collect.
TEST_F(GcFront, ObjectsInCollectedContainersSurviveCollectionsUnderThreads) {
    using Map = GcMap<int, object*>;
    auto* holder = static_cast<Map*>(gc_alloc(sizeof(Map), __FILE__, __LINE__));
    new (holder) Map();
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i) {
        object* obj = new_object(nullptr, 48);
        obj->NAMEREF = i;
        obj->type = 0x5EED;
        (*holder)[i] = obj;
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([&] {
            GcThreadScope scope;
            while (!stop) {
                for (int i = 0; i < 500; ++i) memset(gc_alloc(64, __FILE__, __LINE__), 0xAB, 64);
                gc_collect_full(__FILE__, __LINE__);
            }
        });
    }
    for (int round = 0; round < 5; ++round) collect_and_finalize();
    stop = true;
    for (auto& w : workers) w.join();
    collect_and_finalize();
    ASSERT_EQ(holder->size(), static_cast<size_t>(kCount));
    for (auto& [i, obj] : *holder) {
        ASSERT_EQ(obj->NAMEREF, i);
        ASSERT_EQ(obj->type, 0x5EED);
    }
    holder->~Map();
}

namespace {

std::atomic<int> g_self_finalized{0};
std::atomic<int> g_cycle_finalized{0};
void count_self(void*) { ++g_self_finalized; }
void count_cycle(void*) { ++g_cycle_finalized; }

// Blocks that point into themselves (like a string's inline buffer) and pairs that point at each
// other (like a tree and its nodes, or two script objects).
__attribute__((noinline)) void make_self_and_cycles(int count) {
    for (int i = 0; i < count; ++i) {
        auto** self = static_cast<void**>(gc_alloc(32, __FILE__, __LINE__));
        self[0] = &self[1];
        gc_register_finalizer(self, count_self);
        auto** a = static_cast<void**>(gc_alloc(32, __FILE__, __LINE__));
        auto** b = static_cast<void**>(gc_alloc(32, __FILE__, __LINE__));
        a[0] = b;
        b[0] = a;
        gc_register_finalizer_no_order(a, count_cycle);
        gc_register_finalizer_no_order(b, count_cycle);
    }
}

}  // namespace

TEST_F(GcFront, FinalisersReachSelfReferencingBlocksAndCycles) {
    g_self_finalized = g_cycle_finalized = 0;
    make_self_and_cycles(500);
    collect_and_finalize();
    EXPECT_GT(g_self_finalized, 250);
    EXPECT_GT(g_cycle_finalized, 500);
}

TEST_F(GcFront, LeakReportCountsTheObjectsStillAliveByName) {
    runtime_switches().show_orphans = 1;
    LogCapture capture;
    object* named[3] = {new_object(kFakeLayer), new_object(kFakeLayer), new_object(kFakeLayer)};
    object* unnamed = new_object(kFakeLayer);
    unnamed->NAMEREF = -1;
    gc_report_orphans();
    std::vector<std::string> report;
    for (const std::string& line : capture.lines())
        if (line.rfind("INFO\t", 0) == 0) report.push_back(line);
    EXPECT_EQ(report, (std::vector<std::string>{"INFO\tLeaked '(null)' x1.", "INFO\tLeaked 'named' x3."}));
    for (object* obj : named) EXPECT_EQ(obj->LAYER, kFakeLayer);  // alive until here
}

// An object collected without a layer leaves the table too (silently), so the leak report never
// reads the memory of an object that is gone.
TEST_F(GcFront, ObjectsCollectedWithoutLayerLeaveTheOrphanTable) {
    runtime_switches().show_orphans = 1;
    LogCapture capture;
    make_garbage(nullptr, 100, false);
    EXPECT_EQ(gc_orphan_count(), 100u);
    collect_and_finalize();
    EXPECT_LT(gc_orphan_count(), 100u);
    EXPECT_FALSE(capture.contains("Collected "));
}

// Records take exactly the granules their size needs, without the byte the collector adds for
// pointers past the end: blocks side by side, each filled whole, keep their own bytes; a record
// reached only through a pointer to its last byte survives collections, and so does a block that
// only a record's first word points to.
TEST_F(GcFront, RecordsGetExactlyTheirSizeAndKeepTheirBytes) {
    struct Case {
        size_t size;
        size_t block;
    } cases[] = {{16, 16}, {17, 32}, {32, 32}, {40, 48}, {48, 48}, {64, 64}};
    constexpr int kCount = 64;
    constexpr size_t kTarget = 40;
    for (const Case& c : cases) {
        // The only references to the records: pointers to their last bytes, in a scanned block.
        auto** last_bytes = static_cast<unsigned char**>(gc_alloc(kCount * sizeof(void*), __FILE__, __LINE__));
        for (int i = 0; i < kCount; ++i) {
            auto* record = static_cast<unsigned char*>(gc_alloc_record(c.size, __FILE__, __LINE__));
            ASSERT_EQ(gc_size(record), c.block) << c.size;
            memset(record, i + 1, c.size);
            auto* target = static_cast<unsigned char*>(gc_alloc(kTarget, __FILE__, __LINE__));
            memset(target, i + 1, kTarget);
            memcpy(record, &target, sizeof target);
            last_bytes[i] = record + c.size - 1;
        }
        for (int round = 0; round < 3; ++round) {
            gc_collect_full(__FILE__, __LINE__);
            for (int i = 0; i < 4 * kCount; ++i) {
                memset(gc_alloc_record(c.size, __FILE__, __LINE__), 0xEE, c.size);
                memset(gc_alloc(kTarget, __FILE__, __LINE__), 0xEE, kTarget);
            }
        }
        for (int i = 0; i < kCount; ++i) {
            unsigned char* record = last_bytes[i] - (c.size - 1);
            unsigned char* target = nullptr;
            memcpy(&target, record, sizeof target);
            for (size_t b = sizeof target; b < c.size; ++b) ASSERT_EQ(record[b], i + 1) << c.size << " byte " << b;
            for (size_t b = 0; b < kTarget; ++b) ASSERT_EQ(target[b], i + 1) << c.size << " target byte " << b;
        }
    }
}

/*
 * Checks how the layer registry behaves when its lock is free and when it is held or refused. An
 * add that cannot get the lock parks its layer, and later calls decide what becomes of it. Two
 * helpers create that contention: one holds the real read lock on a second thread for the length
 * of a scope, the other is a lock passed to the registry that refuses writes on demand. The tests
 * compare pointers and their order through snapshots.
 */
#include "support/core/layers.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

#include "support/core/library_globals.h"

namespace {

// Made-up addresses, distinct and non-null for n from 1 (3 gives 48). No object lies behind them,
// so they may be stored and compared but not dereferenced.
Layer* fake_layer(uintptr_t n) { return reinterpret_cast<Layer*>(n * 16); }

// Holds the registry's read lock on another thread until released.
class ReaderElsewhere {
public:
    // Returns only once the other thread has tried for the read lock, so an add made next meets
    // the contention without any sleep.
    explicit ReaderElsewhere(Layers& layers)
        : thread_([this, &layers] {
              layers.lock().read_lock();
              in_.set_value();
              release_.get_future().wait();
              layers.lock().read_unlock();
          }) {
        in_.get_future().wait();
    }
    // The release must come before the join, or the thread would wait forever. After the join the
    // lock is free again for the code below the scope.
    ~ReaderElsewhere() {
        release_.set_value();
        thread_.join();
    }

private:
    std::promise<void> in_, release_;
    // Declared after the promises because members are initialized in this order and the thread
    // uses both as soon as it starts.
    std::thread thread_;
};

// A registry lock that always answers at once and refuses the write lock while told to.
class RefusingLock : public Layers::PrivateImpl {
public:
    // Keeps the pointer, not the value, so a test can flip the flag after handing the lock to the
    // registry.
    explicit RefusingLock(const bool* refuse_writes) : refuse_writes_(refuse_writes) {}
    bool try_read_lock() override { return true; }
    bool read_lock() override { return true; }
    bool try_write_lock() override { return !*refuse_writes_; }
    bool write_lock() override { return !*refuse_writes_; }
    void read_unlock() override {}
    void write_unlock() override {}

private:
    const bool* refuse_writes_;
};

}  // namespace

TEST(Layers, BusyRegistryParksLayersUntilTheNextAdd) {
    Layers layers;
    layers.add(fake_layer(1));
    {
        ReaderElsewhere reader(layers);
        layers.add(fake_layer(2));  // could not get the lock within 1 ms
        EXPECT_EQ(layers.snapshot().size(), 1u);
    }
    layers.add(fake_layer(3));
    auto active = layers.snapshot();
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0], fake_layer(1));
    EXPECT_EQ(active[1], fake_layer(3));  // the newly added layer comes before the pending one
    EXPECT_EQ(active[2], fake_layer(2));
}

TEST(Layers, RemoveAllLeavesExactlyThePendingLayers) {
    Layers layers;
    layers.add(fake_layer(1));
    {
        ReaderElsewhere reader(layers);
        layers.add(fake_layer(2));
        layers.add(fake_layer(3));
    }
    // Layer 1 goes, while the parked 2 and 3 become active in the order they were parked. The
    // second call finds nothing parked and leaves the registry empty.
    layers.remove_all();
    auto active = layers.snapshot();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0], fake_layer(2));
    EXPECT_EQ(active[1], fake_layer(3));
    layers.remove_all();
    EXPECT_TRUE(layers.snapshot().empty());
}

TEST(Layers, TakeAllHandsOverActiveThenPendingLayersAndLeavesNothingBehind) {
    Layers layers;
    layers.add(fake_layer(1));
    layers.add(fake_layer(2));
    {
        ReaderElsewhere reader(layers);
        layers.add(fake_layer(3));  // parked: remove_all would have kept it registered
    }
    GcVector<Layer*> taken;
    ASSERT_TRUE(layers.take_all(&taken));
    EXPECT_EQ(taken, (GcVector<Layer*>{fake_layer(1), fake_layer(2), fake_layer(3)}));
    EXPECT_TRUE(layers.snapshot().empty());
    layers.add(fake_layer(4));
    EXPECT_EQ(layers.snapshot().size(), 1u) << "nothing taken comes back with the next add";
    taken.clear();
    ASSERT_TRUE(layers.take_all(&taken));
    EXPECT_EQ(taken, GcVector<Layer*>{fake_layer(4)});
    taken.clear();
    EXPECT_TRUE(layers.take_all(&taken));
    EXPECT_TRUE(taken.empty());
}

TEST(Layers, TakeAllWithoutTheWriteLockKeepsEveryLayerRegistered) {
    bool refuse_writes = false;
    Layers layers(std::make_unique<RefusingLock>(&refuse_writes));
    layers.add(fake_layer(1));
    // Set only after the add, so that layer 1 is registered before writes are refused.
    refuse_writes = true;
    GcVector<Layer*> taken;
    EXPECT_FALSE(layers.take_all(&taken));
    EXPECT_TRUE(taken.empty()) << "nothing handed over to be destroyed";
    ASSERT_EQ(layers.snapshot().size(), 1u) << "so the registry can still hand it out";
    refuse_writes = false;
    ASSERT_TRUE(layers.take_all(&taken));
    EXPECT_EQ(taken, GcVector<Layer*>{fake_layer(1)});
}

TEST(Layers, SnapshotIsACopy) {
    Layers layers;
    layers.add(fake_layer(1));
    auto before = layers.snapshot();
    layers.add(fake_layer(2));
    EXPECT_EQ(before.size(), 1u);
    EXPECT_EQ(layers.snapshot().size(), 2u);
}

TEST(Layers, TheProcessRegistryExistsAfterLoad) { EXPECT_NE(layers(), nullptr); }

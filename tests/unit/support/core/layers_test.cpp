#include "support/core/layers.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "support/core/library_globals.h"

namespace {

Layer* fake_layer(uintptr_t n) { return reinterpret_cast<Layer*>(n * 16); }

// Holds the registry's read lock on another thread until released.
class ReaderElsewhere {
public:
    explicit ReaderElsewhere(Layers& layers)
        : thread_([this, &layers] {
              layers.lock().read_lock();
              in_.set_value();
              release_.get_future().wait();
              layers.lock().read_unlock();
          }) {
        in_.get_future().wait();
    }
    ~ReaderElsewhere() {
        release_.set_value();
        thread_.join();
    }

private:
    std::promise<void> in_, release_;
    std::thread thread_;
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
    layers.remove_all();
    auto active = layers.snapshot();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0], fake_layer(2));
    EXPECT_EQ(active[1], fake_layer(3));
    layers.remove_all();
    EXPECT_TRUE(layers.snapshot().empty());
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

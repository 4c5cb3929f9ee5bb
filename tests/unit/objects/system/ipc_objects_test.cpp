// The SERVICE_MANAGER and TUNING script objects, as far as they stand without a layer.
#include <cstring>
#include <memory>

#include "helpers/ipc_test_support.h"
#include "host/startup/runtime_wiring.h"
#include "objects/system/service_manager_object.h"
#include "objects/system/tuning_object.h"
#include "platform/ipc/service_manager.h"

namespace {

// Drives the SERVICE_MANAGER and TUNING objects through their script entry points. A
// SERVICE_MANAGER object does nothing until share_layer_service_manager binds it to a
// ServiceManager; from then on its calls go to that shared manager, while a second ServiceManager
// plays the other side. The tuning test swaps in a handler that keeps the last pair of delays and
// a call count in globals, and ends with wire_runtime to restore the usual one.
string* text(const char* utf8) { return string_from_utf8(utf8); }

uint32_t g_when_empty = 0, g_between = 0;
int g_applied = 0;
void record_delays(uint32_t when_empty, uint32_t between) {
    g_when_empty = when_empty;
    g_between = between;
    ++g_applied;
}

}  // namespace

class IpcObjectsTest : public IpcFolderTest {};

TEST_F(IpcObjectsTest, UnboundServiceManagerObjectDoesNothing) {
    // Raw aligned bytes let the test call the C1 and D1 entries itself, with no C++ constructor or
    // destructor running around them.
    alignas(SERVICE_MANAGER) unsigned char storage[sizeof(SERVICE_MANAGER)];
    std::memset(storage, 0, sizeof storage);
    auto* object = reinterpret_cast<SERVICE_MANAGER*>(storage);
    C1__v__PZ15SERVICE_MANAGER(object);
    EXPECT_EQ(instance_count__j__PZ15SERVICE_MANAGERPZ6string(object, text("*")), 0u);
    EXPECT_FALSE(send__b__PZ15SERVICE_MANAGERPZ6stringPZ6string(object, text("*"), text("x")));
    discover__v__PZ15SERVICE_MANAGERi(object, 0);
    register_service__v__PZ15SERVICE_MANAGERPZ6string(object, nullptr);
    EXPECT_FALSE(send__b__PZ15SERVICE_MANAGERPZ6stringPZ6string(nullptr, nullptr, nullptr));
    D1__v__PZ15SERVICE_MANAGER(object);
    D1__v__PZ15SERVICE_MANAGER(object);  // a second destructor call is harmless
    EXPECT_TRUE(send__b__PZ6string(text("to every layer")));  // no layer to reach: still true
}

TEST_F(IpcObjectsTest, BoundObjectSharesTheLayersManager) {
    auto manager = std::make_shared<ServiceManager>();
    ServiceManager other;
    CollectingListener inbox;
    // The listener is added before delivery is enabled, so no message can arrive while nobody
    // listens.
    layer_add_ipc_listener(&other, &inbox);
    layer_enable_ipc_delivery(&other);

    alignas(SERVICE_MANAGER) unsigned char storage[sizeof(SERVICE_MANAGER)] = {};
    auto* object = reinterpret_cast<SERVICE_MANAGER*>(storage);
    C1__v__PZ15SERVICE_MANAGER(object);
    share_layer_service_manager(object, manager);
    // One reference is the test's own, the other the object's.
    EXPECT_EQ(manager.use_count(), 2);

    other.register_service("music_gui");
    // The count is read once right afterwards, without polling, so it relies on discover having
    // waited for the other side.
    discover__v__PZ15SERVICE_MANAGERi(object, kIpcWaitMs);
    EXPECT_EQ(instance_count__j__PZ15SERVICE_MANAGERPZ6string(object, text("music_gui")), 1u);
    // The accented letter shows that text beyond ASCII arrives as the same UTF-8 bytes.
    EXPECT_TRUE(send__b__PZ15SERVICE_MANAGERPZ6stringPZ6string(object, text("music_gui"), text("h\u00e9llo")));
    ASSERT_TRUE(inbox.wait_for(1));
    EXPECT_EQ(inbox.texts()[0], "h\u00e9llo");

    register_service__v__PZ15SERVICE_MANAGERPZ6string(object, text("music_engine"));
    // The other manager learns of the registration only after a delay, hence the polling.
    EXPECT_TRUE(eventually([&] { return other.instance_count("music_engine") == 1; }));

    share_layer_service_manager(object, nullptr);  // unbinds
    EXPECT_EQ(manager.use_count(), 1);
    EXPECT_EQ(instance_count__j__PZ15SERVICE_MANAGERPZ6string(object, text("music_gui")), 0u);
    // Bound again so that the destructor has a reference to give up.
    share_layer_service_manager(object, manager);
    D1__v__PZ15SERVICE_MANAGER(object);
    EXPECT_EQ(manager.use_count(), 1);
    // inbox is declared after other and so destroyed first; it must be off the listener list by
    // then.
    layer_remove_ipc_listener(&other, &inbox);
}

TEST(TuningObject, DefaultsAndDelaySetters) {
    TUNING tuning;
    // The fill pattern exposes a field the constructor leaves unset, which zeroed memory would
    // hide where 0 or false is expected.
    std::memset(&tuning, 0xAB, sizeof tuning);
    C1__v__PZ6TUNING(&tuning);
    EXPECT_EQ(tuning.base.type, TYPE_TUNING);
    EXPECT_EQ(tuning.base.NAMEREF, -1);
    EXPECT_EQ(tuning.async_delay_when_empty, 250u);
    EXPECT_EQ(tuning.async_delay_between_requests, 0u);
    EXPECT_EQ(tuning.reclaim_in_frames, 250);
    EXPECT_EQ(tuning.enable_gc_in_frames, -1);
    EXPECT_FALSE(tuning.ignore_raw_mouse_events);
    EXPECT_FALSE(tuning.start_with_gc_disabled);
    EXPECT_TRUE(tuning.use_mipmapping);
    EXPECT_EQ(tuning.touch_events_per_frame_limit, 0u);
    EXPECT_EQ(tuning.audio_stream_buffer_size, 16384);
    EXPECT_EQ(tuning.audio_number_of_dsp_buffers, 4);

    g_applied = 0;
    on_set_async_delay_between_requests__v__PZ6TUNING(&tuning);  // no loaders yet: nothing happens
    set_asset_loader_delays_handler(&record_delays);
    tuning.async_delay_between_requests = 50;
    on_set_async_delay_between_requests__v__PZ6TUNING(&tuning);
    EXPECT_EQ(g_applied, 1);
    EXPECT_EQ(g_when_empty, 250u);  // both current values are applied
    EXPECT_EQ(g_between, 50u);
    tuning.async_delay_when_empty = 10;
    on_set_async_delay_when_empty__v__PZ6TUNING(&tuning);
    EXPECT_EQ(g_applied, 2);
    EXPECT_EQ(g_when_empty, 10u);
    EXPECT_EQ(g_between, 50u);
    wire_runtime();  // back to the wired loader delays
}

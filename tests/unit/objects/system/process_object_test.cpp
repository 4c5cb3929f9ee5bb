// A watched program's end is posted to its object's layer, unless that layer let its objects go
// before it was destroyed (the runtime shutting down while a started program still runs).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "helpers/layer_fixture.h"
#include "objects/system/process_object.h"
#include "support/core/builtin_class_ids.h"
#include "support/values/string_utils.h"

namespace {

class ProcessEnd : public LayerFixture {
protected:
    PROCESS* start_short_program() {
        auto* process = reinterpret_cast<PROCESS*>(make_object(TYPE_PROCESS, "short", sizeof(PROCESS)));
        C1__v__PZ7process(process);
        process->base.LAYER = layer;
        string* command = string_from_utf8("sleep 0.3");
        EXPECT_TRUE(open__b__PZ7processPZ6string(process, command));
        return process;
    }

    // Waits until the program's end has been recorded on the object (state back to 0).
    static bool ended(PROCESS* process) {
        for (int i = 0; i < 500; ++i) {
            if (__atomic_load_n(&process->state, __ATOMIC_SEQ_CST) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(ProcessEnd, ThePostedEndReachesTheLayer) {
    size_t before = layer->queued_events();
    PROCESS* process = start_short_program();
    ASSERT_TRUE(ended(process));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the post follows the state
    EXPECT_EQ(layer->queued_events(), before + 1);
}

TEST_F(ProcessEnd, ALayerThatLetGoIsNotPostedTo) {
    size_t before = layer->queued_events();
    PROCESS* process = start_short_program();
    process_objects_leave_layer(layer);
    EXPECT_EQ(process->base.LAYER, nullptr);
    ASSERT_TRUE(ended(process));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(layer->queued_events(), before);
}

}  // namespace

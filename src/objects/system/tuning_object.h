// TUNING: a few performance settings of the runtime, reached by scripts as SYSTEM.tuning.
//
// Members are public script properties, laid out in this order. Only the two loader delays act when
// assigned (through their setters, which apply both current values to every asset loader); the
// others are read where they matter (frame tick, raw input, textures, touch driver, audio start).
#pragma once

#include <cstdint>

#include "support/core/object.h"

struct TUNING {
    object base;
    uint32_t async_delay_when_empty;        // ms a loader waits for work with an empty queue (250)
    uint32_t async_delay_between_requests;  // ms a loader sleeps between queued loads, 0 none (0)
    int32_t reclaim_in_frames;              // frames an idle cache entry survives (250)
    int32_t enable_gc_in_frames;            // frames until the collector is switched on once, -1 never (-1)
    bool ignore_raw_mouse_events;           // false
    bool start_with_gc_disabled;            // false
    bool use_mipmapping;                    // true
    uint32_t touch_events_per_frame_limit;  // 0
    int32_t audio_stream_buffer_size;       // bytes (16384)
    int32_t audio_number_of_dsp_buffers;    // mixing buffers of 1024 samples (4)
};

// How the two loader delays reach the asset loaders. The runtime context installs it with its asset
// caches; until then assigning a delay only changes the member.
using AssetLoaderDelaysHandler = void (*)(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms);
void set_asset_loader_delays_handler(AssetLoaderDelaysHandler handler);

extern "C" {
// Unnamed header of type TUNING in the current layer, and the defaults above.
void C1__v__PZ6TUNING(TUNING* self);
// Both apply the two current delays to every asset loader.
void on_set_async_delay_when_empty__v__PZ6TUNING(TUNING* self);
void on_set_async_delay_between_requests__v__PZ6TUNING(TUNING* self);
}

// What the touch drivers read of the runtime around them: the renderer's frame number, the limit of
// touch moves per frame, and where their touches go. The runtime installs the queries at start-up
// (host/startup); without them there is no renderer, no limit, and touches go to the window's
// broadcasts.
//
// Invariant: the installed queries and the sink are only read and called on the main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "support/core/event_kinds.h"

struct TouchHostQueries {
    // The renderer's count of presented frames, or -1 when no renderer exists.
    int32_t (*frame_number)() = nullptr;
    // The most touch moves let through in one frame (0: no limit).
    uint32_t (*moves_per_frame_limit)() = nullptr;
};

void set_touch_host_queries(const TouchHostQueries& queries);
// -1 without query.
int32_t touch_host_frame_number();
// Whether a renderer exists (the drivers act only then).
bool touch_host_renderer_exists();
// 0 without query.
uint32_t touch_host_moves_per_frame_limit();

// Where a driver's touches go: a touch kind (EV_TOUCH_DOWN, EV_TOUCH_MOVE, EV_TOUCH_UP,
// EV_TOUCH_GESTURE), the client position, the contact size and the id.
using TouchSink = std::function<void(EventKind kind, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)>;
// The window's touch broadcasts (platform/window/window_broadcasts.h).
TouchSink window_touch_sink();

// The touch driver over the window toolkit's touch input: every contact the toolkit reports on an
// attached window becomes a touch down, move or up with its id and contact size, moves held to the
// per-frame limit. Its tag names the digitiser's maker when a known one is connected.
//
// Multi-finger gestures become touch gestures where the toolkit recognises them (zoom, pan and
// rotate; a two-finger double tap counts as a two-finger tap). Press and tap, and the begin and end
// of a gesture, are not told apart by the toolkit: their contacts' touches come as they are.
//
// Invariant: touches are broadcast only while a renderer exists. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/touch/touch_host.h"
#include "platform/touch/touch_move_limit.h"
#include "platform/window/touch_manager.h"

class Windows7TouchManager : public TouchManager {
public:
    // The sink receives the touches (the window's broadcasts when empty).
    explicit Windows7TouchManager(TouchSink sink = TouchSink());

    std::string tag() const override;
    bool handle_touch_points(const TouchPoint* points, size_t count) override;
    // Broadcasts the gesture (size 0, the code as id) while a renderer exists; never consumed.
    bool handle_gesture(int32_t code, int32_t x, int32_t y) override;
    int32_t attach(WindowManager* window) override;
    int32_t detach(WindowManager* window) override;

private:
    TouchSink sink_;
    TouchMoveLimit move_limit_;
};

// The tag for the HID vendors present, as (vendor, product) pairs: a digitiser of vendor 0x1B96,
// else vendor 0x0408 with product 0x3001, else vendor 0x1926, names its maker; else the plain tag.
std::string windows7_tag_for(const std::vector<std::pair<uint16_t, uint16_t>>& devices);

// The driver when the toolkit knows a touch screen; null otherwise.
std::unique_ptr<TouchManager> create_windows7_touch_manager();

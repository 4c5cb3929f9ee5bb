// A recorder of the touches a driver reports, for the touch tests: every call of its sink becomes one
// Touch, compared whole and printed readably by gtest.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/touch/hid_reports.h"

struct Touch {
    EventKind kind;
    int32_t x, y, width, height, id;
    bool operator==(const Touch&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Touch& t) {
    return out << t.kind << " (" << t.x << ", " << t.y << ", " << t.width << ", " << t.height << ") id " << t.id;
}

struct TouchRecorder {
    std::vector<Touch> touches;
    TouchSink sink() {
        return [this](EventKind k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
            touches.push_back({k, x, y, w, h, id});
        };
    }
};

// The choice of a capture size among the sizes a device offers.
#include <cstdlib>

#include "platform/posix/videokit/capture.h"

namespace videokit {

// Only the width decides: asked for 700x500 with 640x480 and 800x600 offered, the distances are 60
// and 100, so 640x480 is written back. On a tie the earlier size stays. False leaves both values
// as they were: the exact size is offered, or no usable range exists.
bool closest_capture_size(const std::vector<CaptureSizeRange>& ranges, int32_t* width, int32_t* height) {
    bool found = false;
    int32_t best_width = 0, best_height = 0;
    int64_t best_distance = 0;
    for (const CaptureSizeRange& r : ranges) {
        // A step of zero or less would keep the loop below from ending.
        if (r.step_width <= 0 || r.step_height <= 0 || r.min_width > r.max_width) continue;
        for (int64_t w = r.min_width, h = r.min_height; w <= r.max_width; w += r.step_width, h += r.step_height) {
            if (w == *width && h == *height) return false;  // offered as asked
            const int64_t distance = std::llabs(w - *width);
            if (!found || distance < best_distance) {
                found = true;
                best_distance = distance;
                best_width = static_cast<int32_t>(w);
                best_height = static_cast<int32_t>(h);
            }
        }
    }
    if (!found) return false;
    *width = best_width;
    *height = best_height;
    return true;
}

}  // namespace videokit

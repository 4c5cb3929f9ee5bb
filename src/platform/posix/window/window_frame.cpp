// The own frame's hit test, the default position and window placement (see platform/window/window_frame.h).
#include "platform/window/window_frame.h"

namespace {

// Sorts a point into the bands of the own frame and works out where a window lies on screen. The
// hit test measures the right and bottom bands back from the far edges and answers FRAME_CLIENT
// when nothing matches. Window rectangles have inclusive edges, so the right edge is x + width -
// 1. No state is kept between calls.
bool between(int32_t low, int32_t value, int32_t high) { return low <= value && value <= high; }

}  // namespace

FrameHit frame_hit_test(const FrameBands& b, int32_t width, int32_t height, int32_t x, int32_t y) {
    const bool in_left = between(b.left_min_x, x, b.left_max_x);
    const bool in_right = between(width - b.right_max_x, x, width - b.right_min_x);
    if (between(b.top_min_y, y, b.top_max_y)) {
        if (in_left) return FRAME_TOP_LEFT;
        if (in_right) return FRAME_TOP_RIGHT;
        return FRAME_TOP;
    }
    // The strict limits leave the corners to the top and bottom bands; a point in neither side
    // band goes on to the caption test.
    if (b.top_max_y < y && y < height - b.bottom_max_y) {
        if (in_left) return FRAME_LEFT;
        if (in_right) return FRAME_RIGHT;
    }
    if (between(height - b.bottom_max_y, y, height - b.bottom_min_y)) {
        if (in_left) return FRAME_BOTTOM_LEFT;
        if (in_right) return FRAME_BOTTOM_RIGHT;
        return FRAME_BOTTOM;
    }
    if (between(b.caption_min_y, y, b.caption_max_y) && b.left_max_x < x && x < width - b.right_max_x)
        return FRAME_CAPTION;
    return FRAME_CLIENT;
}

void default_window_position(const ScreenRect& area, float width, float height, float* x, float* y) {
    *x = static_cast<float>((area.left + area.right) / 2) - width * 0.5f;
    *y = static_cast<float>((area.top + area.bottom) / 2) - height * 0.5f;
}

ScreenRect placed_window_rect(int32_t window_type, int32_t x, int32_t y, int32_t width, int32_t height,
                              const FrameExtents& f) {
    // The frame comes out of the given size: x 100, width 800 and 4-pixel sides give 104 to 895.
    if (window_type == 2)
        return {x + f.left, y + f.top, x + width - f.right - 1, y + height - f.bottom - 1};
    return {x, y, x + width - 1, y + height - 1};
}

bool is_hidden_helper_window(int32_t window_type, const ScreenRect& w, const std::vector<ScreenRect>& screens) {
    // With no screens known, or an empty rectangle, the window counts as not hidden.
    if (window_type != 1 || w.right < w.left || w.bottom < w.top || screens.empty()) return false;
    for (const ScreenRect& s : screens)
        if (w.left <= s.right && s.left <= w.right && w.top <= s.bottom && s.top <= w.bottom) return false;
    return true;
}

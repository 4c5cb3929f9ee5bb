/*
 * Counts the moves admitted per frame number and refuses those past the limit.
 */
#include "platform/touch/touch_move_limit.h"

bool TouchMoveLimit::admit(int32_t frame, uint32_t limit) {
    if (frame != frame_) {
        frame_ = frame;
        count_ = 0;
    }
    if (limit != 0 && count_ >= limit) return false;
    ++count_;
    return true;
}

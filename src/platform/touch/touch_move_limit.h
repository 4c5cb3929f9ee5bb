// The per-frame limit of touch moves: a digitiser can report far more moves than frames are drawn,
// and each move runs script handlers, so only the first moves of each rendered frame pass.
//
// Invariant: count is the number of moves let through since the frame number last changed.
#pragma once

#include <cstdint>

class TouchMoveLimit {
public:
    // Whether a move reported during the renderer's frame `frame` passes under the limit (0: no
    // limit). A new frame number starts the count again; a move that passes is counted.
    bool admit(int32_t frame, uint32_t limit);

private:
    int32_t frame_ = -1;
    uint32_t count_ = 0;
};

// Motions read from the skeleton part of BZ3 files (".b3d", ".bz3").
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/motions/motion.h"

// A new motion of the file's skeleton: its kind from the skeleton layout (2 for layout 0, 3 for
// layout 1, 4 for layout 2, else 0), one bone per skeleton bone in file order with its rest pose and
// key tracks (scale keys and base matrix for layout 1 only; a layout 1 bone flagged as without
// animation keeps only its names), and its length the largest key frame. Parent links are left to the
// caller (Motion::link_bones). No motion (logged by the reader) when the bytes are not a readable BZ3
// file; no motion and a message when memory runs out.
MotionReadResult bz3_load_motion(const uint8_t* bytes, size_t length);

// Motions in package form: a Resource element (0x612D) holding a Motion element (0x349984) of Bone
// elements (0x64EC), read into a motion of kind 5.
//
// A Bone holds its name and parent name (0xD0, 0xD1, stored lower case), its rest position, rotation
// and scale (0xD3, 0xD6, 0xDA), the "current" position, rotation and scale values (0xC6, 0xC7, 0xC8),
// key elements that add a key holding the current value at a frame (0xC3 position, 0xC4 rotation,
// 0xC5 scale, 0xC9 position and rotation) and quantised Bezier curves (ten ids, one per curve). The
// current values start at position (0, 0, 0), rotation (0, 0, 0, 1), scale (0, 0, 0) and carry over
// from one bone to the next.
//
// A curve payload is minimum x, maximum x, minimum y, maximum y (big-endian floats), then per segment
// six uint16 (x0 y0 x1 y1 x2 y2) and finally the last end point (two uint16); a coordinate u decodes
// as minimum + u × (maximum − minimum) / 65535, or minimum + u when the maximum does not exceed the
// minimum. Each segment ends where the next begins.
//
// Invariant: the reader reads only inside the given bytes, whatever their content.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/motions/motion.h"

// Reads a motion in package form from the bytes (a package's first resource, or the element alone).
// None without a message when the bytes are not a package; otherwise fails with "File corrupted" (a
// header that cannot be read, or a payload that does not decode), "First resource is not a package\n"
// or "Read past EOF" (a curve payload shorter than 16 bytes or cut by the end of the input).
MotionReadResult qrl_motion_read(const uint8_t* bytes, size_t length);

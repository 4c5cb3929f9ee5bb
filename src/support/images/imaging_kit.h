// The imaging kit: rectangle primitives over 8-bit pixel arrays with 1, 3 or 4 bytes per pixel.
//
// Invariants:
// - A rectangle is a pointer to its first byte, a step (bytes from one row to the next, at least
//   width x pixel size) and a width and height in pixels; rows are taken in memory order. Only crop
//   knows which stored row is the picture's bottom (it is told the full source height).
// - Every primitive returns true on success. A failure of the underlying library is logged at level
//   ERROR as "name:status text@file:line" and gives false, the destination left as the library left
//   it. A pixel size a primitive does not handle makes it do nothing and return true unless its
//   contract says otherwise.
// - The primitives keep no state and may run on any thread; they do not check pointers or sizes, the
//   caller passes rectangles that lie within its arrays.
#pragma once

#include <cstdint>

// Interpolation codes, passed through unchanged from scripts.
enum KitInterpolation : int {
    KIT_NEAREST = 1, KIT_LINEAR = 2, KIT_CUBIC = 4, KIT_SUPER = 8, KIT_LANCZOS = 16,
};

// Mirror axes: left to right, top to bottom (memory order), both (a half turn).
enum KitAxis : int { KIT_MIRROR_HORIZONTAL = 0, KIT_MIRROR_VERTICAL = 1, KIT_MIRROR_BOTH = 2 };

// Every byte of the rectangle becomes value.
bool set_1Channel(uint8_t value, uint8_t* dst, int step, int width, int height);
// Every 3-byte pixel of the rectangle becomes (v0, v1, v2).
bool set_3Channels(const uint8_t values[3], uint8_t* dst, int step, int width, int height);
// Every 4-byte pixel of the rectangle becomes (v0, v1, v2, v3).
bool set_4Channels(const uint8_t values[4], uint8_t* dst, int step, int width, int height);
// Calls the setter that fits the pixel size 1, 3 or 4 (the first value alone for 1); other sizes:
// nothing, true.
bool set_channels(const uint8_t values[4], uint8_t* dst, int step, int width, int height, int pixel_size);

// Writes each source byte into the byte of the 4-byte destination pixel that dst addresses (callers
// pick the channel by offsetting dst by 0 to 3); the other three bytes keep their values.
bool copy_1ChannelInto4Channel(const uint8_t* src, int src_step, uint8_t* dst, int dst_step, int width, int height);
// Copies a rectangle of 4-byte pixels.
bool copy_4Channel(const uint8_t* src, int src_step, uint8_t* dst, int dst_step, int width, int height);
// Each one-byte source pixel becomes a 3-byte destination pixel holding its value three times.
bool greyscaleToRGB(const uint8_t* src, int width, int height, int src_step, uint8_t* dst, int dst_step);

// Copies the width x height rectangle whose top-left corner in display coordinates is (x, y): it
// starts at source column x and stored row src_height - y - height. Pixel sizes 1, 3, 4.
bool crop(const uint8_t* src, int src_step, int src_width, int src_height, int pixel_size, int x, int y,
          uint8_t* dst, int dst_step, int width, int height);

// In place on 4-byte pixels: new byte k = old byte order[k] (order entries 0 to 3).
bool swapChannels_4Channel(uint8_t* data, int step, int width, int height, const int order[4]);
// 4-byte destination pixels from 3-byte source pixels: byte k = source byte order[k] for order[k] 0 to
// 2, the fill value for order[k] 3.
bool swapChannels_3ChannelTo4Channel(const uint8_t* src, int src_step, int width, int height, const int order[4],
                                     uint8_t fill, uint8_t* dst, int dst_step);

// Copies the source into the destination at column left and row top (memory order) and fills the
// border around it by repeating the source's edge pixels outward (corners take the corner pixel).
bool extendBorder_3Channel(const uint8_t* src, int src_step, int src_width, int src_height, uint8_t* dst,
                           int dst_step, int dst_width, int dst_height, int top, int left);
bool extendBorder_4Channel(const uint8_t* src, int src_step, int src_width, int src_height, uint8_t* dst,
                           int dst_step, int dst_width, int dst_height, int top, int left);
// As extendBorder, for one-byte pixels, with the border filled with value.
bool addBorder_1Channel(const uint8_t* src, int src_step, int src_width, int src_height, uint8_t* dst,
                        int dst_step, int dst_width, int dst_height, int top, int left, uint8_t value);

// Resamples the whole source onto the whole destination (factors dst/src on each axis, no shift)
// with the interpolation code (KitInterpolation). Pixel sizes 1, 3, 4; an unknown interpolation
// code is a failure.
bool resize(const uint8_t* src, int src_width, int src_height, int src_step, int pixel_size, uint8_t* dst,
            int dst_width, int dst_height, int dst_step, int interpolation);

// Mirrors in place about the axis (KitAxis). Pixel sizes 1, 3, 4; an unknown axis is a failure.
bool mirror(uint8_t* data, int step, int pixel_size, int width, int height, int axis);

// Rotates the source by angle degrees counter-clockwise in memory order (row 0 at the top) about
// (centre_x, centre_y) and writes what falls inside the destination; destination pixels not covered
// keep their values. Pixel size 3 only: other sizes log the rectangle-size error (status -57) and
// return false with the destination untouched.
bool rotate(const uint8_t* src, int src_width, int src_height, int src_step, int pixel_size, uint8_t* dst,
            int dst_width, int dst_height, int dst_step, double angle, double centre_x, double centre_y,
            int interpolation);

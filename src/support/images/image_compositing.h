// Rectangle compositing between two images: stamping with alpha, blitting with blend modes and
// copying one channel into another.
//
// Invariants:
// - Every rectangle is clipped to both images before a pixel is touched: no operation reads or writes
//   outside either pixel array, whatever the coordinates (callers pass script values unchecked).
// - Pixel sizes, not kinds, choose the behaviour (RGB and BGR alike); a combination an operation does
//   not handle changes nothing.
// - Source and destination may be the same image; rows are then processed in the order each
//   operation states, each pixel read just before it is written.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// Stamps the w x h rectangle at (sx, sy) of source onto destination at (x, y), storage coordinates.
// x, y, sx, sy below 0 become 0; w and h are cut to what fits in both images. By pixel sizes (s source
// byte, d destination byte, a source alpha):
//   RGB on RGB: d = s.  RGBA on RGB: d = (s * a + d * (255 - a)) >> 8.  RGB on RGBA: d = s, alpha 255.
//   RGBA on RGBA, mode 0: d = (d * (255 - a) + s * a) >> 8, alpha max(alpha, a);
//                 mode 1: t = a / 255, d = (t * s / 255 + (1 - t) * d / 255) * 255 in single
//                         precision, alpha min(alpha + a, 255);
//                 mode 10: colours kept, alpha 0 when a > alpha, else alpha - (a >> 2).
// Other combinations (any grey image, other modes) change nothing. Marks the clipped rectangle on the
// destination whatever the combination; an empty clipped rectangle does nothing at all. Returns false
// when nothing was stamped.
bool image_stamp(ImageData& destination, int32_t x, int32_t y, const ImageData& source, int32_t sx, int32_t sy,
                 int32_t w, int32_t h, int32_t mode);

// Blends the w x h rectangle whose top-left corner is (x, y) in source onto destination at (dx, dy),
// display coordinates, RGB on RGB only (other pixel sizes: nothing, false). Clipping, in order:
// x < 0 narrows w and sets x to 0, likewise y; w and h are cut to the source; dx < 0 narrows w and
// sets dx to 0, likewise dy; w and h are cut to the destination. A clip on one side does not move the
// other side's corner. Rows are processed from the rectangle's bottom stored row upward, left to
// right. Each byte (s source, d destination) becomes, by mode, keeping the low 8 bits:
//   0 s; 1 and 9 (d*s)>>8; 2 screen (((255-s)*(255-d))>>8)^255; 3 min; 4 max; 5 |s-d|;
//   6 d+s-((d*s)>>7); 7 overlay by d; 8 hard light by s; 10 min(d+s, 255); 11 max(s-d, 0); 12 d|s.
// Any other mode, or an empty clipped rectangle, changes nothing and gives false. Marks nothing.
bool image_blt(const ImageData& source, int32_t x, int32_t y, int32_t w, int32_t h, ImageData& destination,
               int32_t dx, int32_t dy, int32_t mode);

// Copies channel source_channel (1 red, 2 green, 3 blue, 4 alpha) of the w x h rectangle at (x, y) in
// source into channel destination_channel of destination at (dx, dy), display coordinates, for RGB
// and RGBA on either side; the rectangle is clipped as image_blt clips it. A source channel outside
// 1 to 3 of an RGB source, or a destination channel outside the destination's channels, copies
// nothing; a source channel outside 1 to 4 of an RGBA source copies 0s. Any pair with a grey image
// copies nothing and logs at WARN "copy channel mono mono not implemented" (or mono rgb, mono rgba,
// rgb mono, rgba mono). Marks nothing. Returns false only when a pixel size is none of 1, 3, 4.
bool copy_channel(const ImageData& source, int32_t x, int32_t y, int32_t w, int32_t h, int32_t source_channel,
                  ImageData& destination, int32_t dx, int32_t dy, int32_t destination_channel);

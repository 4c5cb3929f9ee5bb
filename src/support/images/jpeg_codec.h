// JPEG files in and out of the image record, through libjpeg.
//
// Invariants:
// - A decoded image is RGB (kind 2, also for greyscale files, whose grey value fills all three
//   channels) or, for four-component files (CMYK or YCCK, handed out as libjpeg's CMYK), RGBA-shaped
//   (kind 4) with the four channels as they come and alpha 255; rows stored bottom first.
// - Nothing is read outside the bytes given: when libjpeg wants more, it gets an end-of-image marker.
// - Every libjpeg error is caught and answered as a failure; the decompressor, the compressor and any
//   partial image are released, and a file that could not be written whole is removed.
// - The decoded size is bounded by libjpeg's own dimension limit (65500 pixels a side) and the image
//   record's 31-bit byte length; libjpeg's working memory (the whole-image buffers of progressive and
//   multi-scan files) by kJpegMaxWorkingMemory, and the work per file by kJpegMaxScans scans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ImageData;

// The most memory libjpeg may take for one decode besides the image itself (1 GiB).
constexpr long kJpegMaxWorkingMemory = 1L << 30;
// The most scans a file may have before its decode is given up: every scan of a progressive file
// passes over the whole image again.
constexpr int kJpegMaxScans = 500;

// Decodes a JPEG file held in memory. When max_w or max_h is positive and the picture is larger,
// libjpeg decodes it already reduced by the smallest denominator d (2 to 8) that brings it within the
// limit, logging INFO "Scaling image by 1/d (was WxH, now wxh)" with the size libjpeg decodes to
// (libjpeg scales by eighths: 1/d for d = 1, 2, 4, 8; 3/8 for d = 3; 1/4 for d = 5 to 7); the result
// is then brought within max_w x max_h exactly (0 = no limit; never enlarged). Returns a new image
// (release with image_data_destroy) or null: silently for fewer than 2 bytes, bytes not starting FF D8
// and files whose component count is not 1, 3 or 4; after libjpeg's message otherwise. Truncated data
// decode with libjpeg's premature-end warning, the missing part read as the end of the image.
ImageData* decode_jpeg(const uint8_t* data, size_t size, int32_t max_w, int32_t max_h);

// Writes the image to the named file as a baseline JPEG of libjpeg quality trunc(quality x 100), the
// quality first clamped to 0..1: grey for kind 1, colour for kinds 2 (RGB), 3 (BGR) and 4 (RGBA,
// alpha left out); the picture's top row first. Returns 0 when written, -1 for another kind, an image
// without pixels, a file that cannot be opened, or a libjpeg error (a failed write leaves no file).
int encode_jpeg(const std::u16string& file_name, const ImageData& image, float quality);

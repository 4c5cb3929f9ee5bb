// Package images: one APT1-coded image wrapped in a small element document (".qrl" image files).
//
// Layout: a Resource element (0x612D) holding one Image element (0x4E9A) whose children are width
// (0x82), height (0xDF), pixel format (0xD5: 6406 grey, 6407 RGB, 6408 RGBA), quality (0xD6, float)
// and data (0x89, the APT1 stream), in that order. There is no document header and no manifest.
//
// Invariant: the reader trusts only the APT1 stream for the image's size and kind; the width, height,
// format and quality elements are written for other readers and skipped here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/images/image_data.h"

// Writes the image (grey, RGB or RGBA) at the quality, clamped to 0-1, to the file at path (UTF-16,
// created or truncated). 0 when written; -1 with no file left when the kind cannot be stored, the
// coding is empty or the file cannot be written whole.
int32_t qrl_image_write(const std::u16string& path, const ImageData& image, float quality);

// Reads a package image from the bytes into a new owned image shrunk to fit the limits (0: none);
// null when the bytes are not a package image or its stream cannot be decoded.
ImageData* qrl_image_read(const uint8_t* bytes, size_t length, int32_t max_width, int32_t max_height);

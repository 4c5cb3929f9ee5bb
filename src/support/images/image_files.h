// Loading images from bytes in memory and saving them to files, by format.
//
// The codecs are reached through a table of function pointers, one decoder and one encoder slot per
// format, that each codec fills in with register_image_codec when the runtime starts; an empty slot
// acts as a failing codec. The BMP, JPEG, PNG and TGA codecs of this folder are in the table from the start.
//
// Invariants: the choice of codec depends only on the file name's extension (ignoring case) and, when
// the extension names no decoder, on the first bytes; a codec chosen by the extension is never
// second-guessed. The table is filled during start-up, before any image is loaded, and only read
// afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/images/image_data.h"

enum class ImageFormat { PACKAGE, TGA, JPEG, BMP, PNG, GIF, COUNT };

// Decodes count bytes into a new owned image shrunk to the limits (0: none), or null.
using ImageDecoder = ImageData* (*)(const uint8_t* data, size_t count, int32_t max_width, int32_t max_height);
// Writes the image to the named file; 0 when written. quality is a fraction (0 to 1) for the formats
// that use one.
using ImageEncoder = int (*)(const std::u16string& file_name, const ImageData& image, float quality);

// Fills the format's slots; a null pointer empties its slot.
void register_image_codec(ImageFormat format, ImageDecoder decoder, ImageEncoder encoder);
// Puts back the codecs of this folder and empties the other slots (for tests that replace codecs).
void restore_builtin_image_codecs();

// Decodes the bytes by the extension of file_name: ".qrl" package image, ".tga", ".jpg"/".jpeg"/".zapc"
// JPEG, ".bmp", ".png", ".gif". Any other name: no bytes give null; FF D8 (more than 1 byte) JPEG;
// the PNG signature (more than 7 bytes) PNG; "GIF" (more than 2 bytes) GIF; else null. Null when the
// chosen decoder fails or has not been registered.
ImageData* load_image_from_memory(const std::u16string& file_name, const uint8_t* data, size_t count,
                                  int32_t max_width, int32_t max_height);

// True when the file name's extension is one of the eight that load_image_from_memory dispatches on.
bool is_image_extension(const std::u16string& file_name);

// Saves by extension: ".qrl" package image, ".tga", ".jpg", ".png"; returns the encoder's result (0
// means written), -1 for no extension, any other extension, or an encoder not registered.
int save_image_file(const std::u16string& file_name, const ImageData& image, float quality);

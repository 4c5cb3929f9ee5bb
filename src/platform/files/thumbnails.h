// Small pictures of files and folders as the desktop shows them.
//
// A file's picture comes from the desktop's thumbnail cache (the entries file managers and
// thumbnailers leave under the user's cache folder, valid only while the file keeps the modification
// time recorded in them); without an entry, a file that is itself an image gives its own picture, and
// any other file (a song, a document) gives none. A folder gives the icon theme's folder icon.
#pragma once

#include <cstdint>
#include <string>

#include "support/images/image_data.h"

// A new owned image of the file or folder shrunk to fit width x height (0 or less on either side means 256),
// or null when there is none. Never throws: a failure inside is logged at ERROR and gives null.
ImageData* thumbnail_image(const std::u16string& name, int32_t width, int32_t height);

// The address the thumbnail cache keys an absolute path by: "file://" and the path with every byte
// outside the unreserved and path characters written as %XX.
std::string thumbnail_file_uri(const std::string& absolute_path);

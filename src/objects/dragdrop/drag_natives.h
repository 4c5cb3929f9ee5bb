// The script's outgoing drag: a text dragged out of the main window, with a picture and a
// description. Each answers -1 when there is no main window and 0 otherwise; the drag itself starts
// when the event loop next turns and ends with on_drag_complete. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/images/image_source_object.h"
#include "support/images/image_data.h"
#include "support/values/string_utils.h"

// The picture's pixels with rows top first, 4 bytes a pixel (red, green, blue, alpha; opaque for
// kinds without alpha); empty for no picture or a kind it does not know.
std::vector<uint8_t> drag_image_rgba(const ImageData* image);

extern "C" {

// Starts dragging the text (null: the empty text) out of the window.
int32_t drag_text__i__PZ6string(string* text);
// The picture held under the pointer by the drag made last (nothing without a picture).
int32_t set_drag_image__i__PZ12image_source(image_source* source);
// The description kept with the drag made last.
int32_t set_drag_description__i__PZ6string(string* text);

}  // extern "C"

// The picture of a native browser's page as an image source's picture.
#pragma once

#include "objects/browser/page_records.h"
#include "objects/images/image_source_object.h"

extern "C" {
// Places the page's window at the browser object's own position and size, then makes the page as
// drawn now (at that size) the source's picture. False, with the picture dropped, when the object has
// no page, no size, or the page gave no picture.
bool from_native_browser__b__PZ12image_sourcePZ14native_browser(image_source* self, native_browser* browser);
}

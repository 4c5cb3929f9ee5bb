// Drawing a layer's scene into a texture_2d, and reading a texture_2d back: saving it as a picture
// file and sampling one texel.
//
// A texture page holds the picture's bottom row first, like the image record: a page filled from a
// picture holds that picture's rows as stored, and a render-target page holds the frame buffer's
// rows, the scene in its first size rows and columns whatever the page's size. Reading back takes
// exactly those rows, so the picture keeps its orientation; x and y given by scripts count from the
// picture's top-left corner, as everywhere else in the image operations.
//
// Invariant: a texture that owns a region after render_from owns a render-target page at least as
// large as its size (rounded up to powers of two on renderers without NPOT textures); the region is
// kept for the next render only when the page is exactly the texture's size.
// Main thread only (script code), with the renderer's context current.
#pragma once

#include <cstdint>

#include "objects/gpu/texture_objects.h"
#include "support/geometry/vector_types.h"

// The main window's display scale, which render_from sets to (1, 1) while it draws into a texture;
// installed at start-up. Without it the scale is left alone.
struct DisplayScaleAccess {
    vec2 (*get)();
    void (*set)(float sx, float sy);
};
void set_texture_render_display_scale(const DisplayScaleAccess& access);

// The picture the texture holds (an image record: bottom row first), of the texture's size truncated
// and limited to its region; in the page's pixel kind. Null without an owned region whose page has a
// device texture, or when the renderer cannot read it back. Release with image_data_destroy.
struct ImageData;
ImageData* texture_2d_read_picture(texture_2d* self);

extern "C" {
// Draws the object's subtree (the object as the root) of its layer into the texture at the texture's
// size: a render-target region is made when the texture has none of exactly that size, the
// viewport, the window's client size and the display scale are set to the texture for the pass and
// put back after it. Then TEXTURE is the page texture. False without a layer, renderer or texture
// manager, for a size below 1 × 1, or when the page cannot be made. x, y, width and height are not
// used: the texture is always drawn whole.
bool render_from__b__PZ10texture_2dPZ6objectiiii(texture_2d* self, object* source, int32_t x, int32_t y,
                                                 int32_t width, int32_t height);
// The same for the whole tree of the texture's own layer.
bool render_from__b__PZ10texture_2diiii(texture_2d* self, int32_t x, int32_t y, int32_t width, int32_t height);
// Saves the picture (texture_2d_read_picture) by the file name's extension at the quality (0 to 1);
// true when the file was written.
bool save_as__b__PZ10texture_2dPZ6stringf(texture_2d* self, const string* name, float quality);
// Saves the rectangle (x, y, width, height) of the picture, top-left origin, clipped to it, at
// quality 1; false as above or when the clipped rectangle is empty.
bool save_as__b__PZ10texture_2dPZ6stringiiii(texture_2d* self, const string* name, int32_t x, int32_t y,
                                             int32_t width, int32_t height);
// The colour of the picture's texel (x, y), top-left origin, as 0xRRGGBBFF (alpha not used; a grey
// texture answers its level in all three). 0 without a readable texture; WARN "Get color x value out
// of bounds" / "Get color y value out of bounds" and 0 outside the picture.
uint32_t get_color__j__PZ10texture_2dii(texture_2d* self, int32_t x, int32_t y);
}

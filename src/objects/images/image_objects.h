// The image objects: a picture file shown as a textured rectangle in the 2D scene (image), with a
// faded mirror copy below it (image_reflected), cropped to fill its box (image_rect, and with the
// mirror image_rect_reflected), or cut into a nine-cell frame (image_slicer).
//
// Invariants:
// - state is 0 after filename was assigned, 1 while the picture is loading and 2 from the first
//   frame that drew it; the move to 2 posts exactly one on_load, and on_loading is posted at most
//   once per 250 ms while loading.
// - Pictures and texture regions belong to the image and texture caches; an object holds only the
//   name and size limits it asks them with. Texture uploads happen in draw steps (main thread).
// - hit_mask is null or an ImageHitMask the object owns, freed by the destructors and whenever it is
//   rebuilt; hit_mask_dirty says it no longer matches filename / is_alpha_tested.
// - Every export accepts a null object and then does nothing (or answers false).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/assets/image_cache.h"
#include "objects/visual/visual_objects.h"
#include "renderers/texture_manager.h"
#include "support/values/string_utils.h"

struct image {
    visobj_2d base;
    string* filename;
    int32_t state;
    uint32_t LOADING_TICKS;  // millisecond clock at the last on_loading
    int32_t max_width;
    int32_t max_height;
    bool defer_loading;
    bool async;  // also async_loading
    bool is_alpha_tested;
    bool has_mipmaps;
    bool hit_mask_dirty;
    void* hit_mask;  // an ImageHitMask, owned
};

// The mirrored copy's settings: its distance below the picture, its height as a fraction of the
// picture's, and its alpha at the far and the near edge.
struct ImageReflection {
    int32_t gap;
    int32_t min_alpha;
    int32_t max_alpha;
    float reflection_scale;
};

// Which part of the picture stays visible when it is cropped to its box.
struct ImageAlignment {
    int32_t valign;
    int32_t align;
};

struct image_reflected {
    image base;
    ImageReflection reflection;
};

struct image_rect {
    image base;
    ImageAlignment alignment;
};

struct image_rect_reflected {
    image base;
    ImageReflection reflection;
    ImageAlignment alignment;
};

struct image_slicer {
    image base;
    int32_t slice_left;
    int32_t slice_right;
    int32_t slice_top;
    int32_t slice_bottom;
    vec2 contents_position;  // contents_x, contents_y
    vec2 contents_size;      // contents_width, contents_height
};

static_assert(offsetof(image, filename) == sizeof(visobj_2d) && offsetof(image, hit_mask) == 456 &&
              sizeof(image) == 464);
static_assert(offsetof(image_reflected, reflection) == sizeof(image) && offsetof(image_rect_reflected, alignment) == 480 &&
              offsetof(image_slicer, contents_size) == 488);

// image_rect alignment values.
enum ImageAlign : int32_t { IMAGE_ALIGN_LEFT = 0, IMAGE_ALIGN_CENTRE = 1, IMAGE_ALIGN_RIGHT = 2 };
enum ImageValign : int32_t { IMAGE_VALIGN_BOTTOM = 1, IMAGE_VALIGN_CENTRE = 2, IMAGE_VALIGN_TOP = 3 };

// The alpha-tested hit mask: one bit per pixel of the picture as drawn, row 0 the picture's top row,
// bit n % 32 of word n / 32 for pixel n = column + row × width.
struct ImageHitMask {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t words[1];  // (width × height + 31) / 32 words in the allocation
};

// The picture's entry from the image cache with the object's limits, loaded now or (async) queued
// on the cache's loader; when the picture is there, native becomes its size and size defaults to
// native. Null for an empty filename or a process without caches.
std::shared_ptr<ImageCacheEntry> image_load_entry(image* self);

// The loading half of the family's draw step: clears defer_loading and asks for the picture; while
// it loads, state 1 and an on_loading at most every 250 ms; once loaded, state 2 (the first time with
// one on_load). True when the picture is loaded.
bool image_follow_loading(image* self);
// The picture's texture region at the object's size limits, made and prepared on this thread; null
// while it cannot be had. The region belongs to the texture cache.
TextureRegion* image_texture_region(image* self, bool mipmaps);

// What the draw steps of the family write into the single mesh component, by kind.
enum class ImageGeometry { PLAIN, REFLECTED, RECT, RECT_REFLECTED, SLICER };
// Writes the geometry of the kind into the object's mesh component (made or reused here) from the
// region's corner coordinates (u then v of lower-left, lower-right, upper-left, upper-right of the
// picture) and sets the component's material. False when the component could not be made.
bool image_write_geometry(image* self, ImageGeometry kind, const float uv[8], Texture* page_texture,
                          bool page_mipmaps);

// Builds the hit mask from the picture (rows flipped, thresholds: grey above 60, alpha above 64;
// other channel counts give no mask); null for no picture. Owned by the caller (image_hit_mask_free).
ImageHitMask* image_hit_mask_build(const ImageData& picture);
void image_hit_mask_free(void* mask);
// Whether the pixel is set; false outside the mask.
bool image_hit_mask_test(const ImageHitMask* mask, int32_t x, int32_t y);
// The family's precise hit test at (x, y) in system coordinates.
bool image_hit_test(object* self, float x, float y);

// Millisecond clock used by the draw steps; tests replace it (null: the process clock).
void set_image_clock_for_tests(uint32_t (*clock)());
uint32_t image_clock();

extern "C" {
void C1__v__PZ5image(image* self);
void C1__v__PZ15image_reflected(image_reflected* self);
void C1__v__PZ10image_rect(image_rect* self);
void C1__v__PZ20image_rect_reflected(image_rect_reflected* self);
void C1__v__PZ12image_slicer(image_slicer* self);
// Free the hit mask, then the mesh components.
void D1__v__PZ5image(image* self);
void D1__v__PZ15image_reflected(image_reflected* self);
void D1__v__PZ10image_rect(image_rect* self);
void D1__v__PZ20image_rect_reflected(image_rect_reflected* self);
void D1__v__PZ12image_slicer(image_slicer* self);
// state 0 and the mask dirty; with defer_loading native (0, 0), else the picture is asked for once.
void on_set_filename__v__PZ5image(image* self);
void on_set_is_alpha_tested__v__PZ5image(image* self);
// Writes the picture (at the object's size limits) by the name's extension at the quality; false
// for an empty name, no picture or a writer failure.
bool save_as__b__PZ5imagePZ6stringf(image* self, const string* name, float quality);
// Pictures carry no tags: always null.
string* get_tag__PZ6string__PZ5imagePZ6string(image* self, const string* key);
// Draw steps: 0 when the mesh component is to be drawn, -1 otherwise.
int32_t _image_2d_render_callback(object* self);
int32_t _image_2d_reflected_render_callback(object* self);
int32_t _image_rect_render_callback(object* self);
int32_t _image_rect_reflected_render_callback(object* self);
int32_t _image_slicer_render_callback(object* self);
}

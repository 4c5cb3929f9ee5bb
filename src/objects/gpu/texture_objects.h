// The texture script classes texture_1d, texture_2d and texture_3d, built on the texture record that
// materials carry, and the texture_2d routines that load a picture file into a texture page of its own.
//
// Invariants:
// - A texture_2d owns at most one texture region (TEXTURE_CACHE_ENTRY) from the process's texture
//   manager, on a dedicated page; it is freed by the next load, by a render at another size and by
//   the destructor, and TEXTURE is then null or that region's page texture.
// - While a region is owned, size equals its width and height after a load; after a render it is the
//   size the script asked for (the page may be larger, rounded up to powers of two).
// - texture_1d and texture_3d only hold their values: nothing loads or draws them.
// Main thread only (script code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "renderers/mesh_records.h"
#include "renderers/texture_manager.h"
#include "support/geometry/vector_types.h"
#include "support/values/string_utils.h"

struct texture_1d {
    struct texture base;
    float size;
    string* filename;
};

struct texture_2d {
    struct texture base;
    vec2 size;  // width, height
    string* filename;
    TextureRegion* TEXTURE_CACHE_ENTRY;  // the owned region, or null
};

struct texture_3d {
    struct texture base;
    vec3 size;  // width, height, depth
    string* filename;
};

static_assert(std::is_standard_layout_v<texture_2d>);
// The derived members follow the whole padded texture record, as compiled code lays them out.
static_assert(offsetof(texture_1d, size) == sizeof(texture) && offsetof(texture_1d, filename) == 120 &&
              sizeof(texture_1d) == 128);
static_assert(offsetof(texture_2d, size) == sizeof(texture) && offsetof(texture_2d, filename) == 120 &&
              offsetof(texture_2d, TEXTURE_CACHE_ENTRY) == 128 && sizeof(texture_2d) == 136);
static_assert(offsetof(texture_3d, size) == sizeof(texture) && offsetof(texture_3d, filename) == 128 &&
              sizeof(texture_3d) == 136);

// The texture_2d fields after the header: the texture record defaults, TEXTURE_TYPE 2, size (0, 0),
// no file name and no region. For textures the model loaders and shapes make inside their records.
void texture_2d_init(texture_2d* self);
// Frees the owned region (region_free) and forgets it; TEXTURE is left as it is.
void texture_2d_release(texture_2d* self);
// Loads the picture the filename names: the old region goes (TEXTURE null, has_mipmaps false); a
// non-empty name is read through the file cache and decoded by its extension, and the pixels are
// uploaded to a new dedicated mipmapped region of exactly the picture's size, which the texture owns.
// Then size is the picture's size, the page texture carries the file name and is the TEXTURE, and
// has_mipmaps is its mipmaps flag. Any failure leaves the texture empty; the file cache and the
// decoders log their own errors.
void texture_2d_load(texture_2d* self);
// The same for the picture at name, whatever the filename member holds (it is left as it is).
void texture_2d_load_file(texture_2d* self, const std::u16string& name);
// Copies tightly packed pixels of the texture's kind into the rectangle of its device texture (the
// image source's to_texture). ERROR "Texture not yet created" without a TEXTURE; WARN "Texture does
// not yet support different sizes" when width × height is not the device texture's size. True when
// the pixels were handed to the renderer and it took them.
bool texture_2d_from_image_source(texture_2d* self, const void* pixels, int32_t x, int32_t y, int32_t width,
                                  int32_t height);

extern "C" {
// Object header, the texture record defaults, TEXTURE_TYPE 1, 2 or 3, the derived fields 0 / none.
void C1__v__PZ10texture_1d(texture_1d* self);
void C1__v__PZ10texture_2d(texture_2d* self);
void C1__v__PZ10texture_3d(texture_3d* self);
// texture_2d_release; TEXTURE becomes null.
void D1__v__PZ10texture_2d(texture_2d* self);
// The filename setter: texture_2d_load.
void on_set_filename__v__PZ10texture_2d(texture_2d* self);
// These hold no resources: nothing to do.
void D1__v__PZ10texture_1d(texture_1d* self);
void D1__v__PZ10texture_3d(texture_3d* self);
}

// The textured quad the picture-showing objects draw (images, displays, hosted pages): four
// vertices over (0, 0)-(width, height) and the unlit material that shows a texture region on them.
#pragma once

#include "renderers/mesh_records.h"
#include "renderers/texture_manager.h"
#include "support/geometry/vector_types.h"

// Vertices 0-3 and indices 0-5 of c: the quad over (0, 0)-(size) with texture coordinates u_lo..u_hi
// from left to right and v_lo at the quad's lower edge (y = size.y), v_hi at its upper edge (y = 0).
// Only positions and texture coordinates are written. c must hold at least 4 vertices and 6 indices.
void write_picture_quad(mesh_component& c, vec2 size, float u_lo, float v_lo, float u_hi, float v_hi);

// The material of a picture: white, unlit, no depth test or writes, the region's page texture (with
// mipmaps when the region has them) over the extent u_lo, v_lo, u_hi, v_hi.
void use_region_material(material& m, const TextureRegion& region, float u_lo, float v_lo, float u_hi, float v_hi);

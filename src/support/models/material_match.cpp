// Field-by-field comparison of material records.
#include "support/models/material_match.h"

#include "renderers/mesh_records.h"

namespace {

// Compares two material records field by field: material_same_look checks the record's own fields
// and hands each texture slot to same_slot, which uses this helper for its vectors. The chained
// tests stop at the first difference. Since vector parts compare with ==, 0 equals -0, while a NaN
// in one makes a record differ even from itself.
bool same(const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Slots that differ only in their extent or deferred-loading flag count as equal, which a
// comparison of raw bytes would not allow.
bool same_slot(const texture& a, const texture& b) {
    return a.lod_bias == b.lod_bias && a.priority == b.priority && same(a.translate, b.translate) &&
           same(a.rotate, b.rotate) && same(a.scale, b.scale) && a.TEXTURE == b.TEXTURE &&
           a.TEXTURE_TYPE == b.TEXTURE_TYPE && a.has_mipmaps == b.has_mipmaps && a.has_border == b.has_border &&
           a.wrap_s == b.wrap_s && a.wrap_t == b.wrap_t && a.wrap_r == b.wrap_r;
}

}  // namespace

// A drawing field added to the record must be added here too, or materials that differ only in it
// will pass as the same.
bool material_same_look(const material& a, const material& b) {
    return a.ambient == b.ambient && a.diffuse == b.diffuse && a.specular == b.specular && a.emissive == b.emissive &&
           a.shininess == b.shininess && a.transparency == b.transparency &&
           a.transparent_alpha_ref == b.transparent_alpha_ref && same_slot(a.texture0, b.texture0) &&
           same_slot(a.texture1, b.texture1) && same_slot(a.texture2, b.texture2) &&
           same_slot(a.texture3, b.texture3) && a.render_mode == b.render_mode &&
           a.smoothing_group == b.smoothing_group && a.gouraud_shading == b.gouraud_shading &&
           a.lighting == b.lighting && a.zbuffer == b.zbuffer && a.zwrite_enable == b.zwrite_enable &&
           a.backface_culling == b.backface_culling && a.bilinear_filter == b.bilinear_filter &&
           a.trilinear_filter == b.trilinear_filter && a.anisotropic_filter == b.anisotropic_filter &&
           a.normalize_normals == b.normalize_normals && a.additive_color == b.additive_color &&
           a.transparent_alpha_channel == b.transparent_alpha_channel;
}

// The mesh-component list of a visual object and the material transfer to its components.
//
// The list and owned components are scanned collected blocks (a component's material refers to
// collected effects and textures); they are released explicitly by visobj_destroy.
#include <cstring>

#include "support/values/map_support.h"
#include "objects/visual/visual_objects.h"
#include "support/core/gc.h"

namespace {

// Room for count pointers, with nothing written here about the slots. Callers fill each slot they
// count and test for a null result.
mesh_component** new_list(int32_t count) {
    return static_cast<mesh_component**>(gc_alloc(sizeof(mesh_component*) * count, __FILE__, __LINE__));
}

// The material element i of the object's materials array; null when the element is missing.
material* material_element(MAP* materials, int32_t index) {
    if (!materials || !materials->int_map) return nullptr;
    auto found = materials->int_map->find(index);
    if (found == materials->int_map->end()) return nullptr;
    // The map holds the pointer as an integer value, so it is cast back rather than looked up
    // further. A stored 0 comes out as null, which the caller handles like a missing element.
    return reinterpret_cast<material*>(static_cast<intptr_t>(found->second));
}

// Copies the drawing part of a material; the target keeps its own smoothing group, depth and
// filter switches, additive colour and alpha-channel choice.
void copy_drawing_part(material& target, const material& source) {
    // The effect is not part of this copy; visobj_apply_material_to_component sets it right after.
    target.ambient = source.ambient;
    target.diffuse = source.diffuse;
    target.specular = source.specular;
    target.emissive = source.emissive;
    target.shininess = source.shininess;
    target.transparency = source.transparency;
    target.transparent_alpha_ref = source.transparent_alpha_ref;
    target.texture0 = source.texture0;
    target.texture1 = source.texture1;
    target.texture2 = source.texture2;
    target.texture3 = source.texture3;
    target.render_mode = source.render_mode;
    target.gouraud_shading = source.gouraud_shading;
    target.lighting = source.lighting;
    target.backface_culling = source.backface_culling;
    target.normalize_normals = source.normalize_normals;
}

}  // namespace

// Ownership decides how deep the release goes: borrowed components are left alone and only the
// pointer list is released. The fields are reset at the end, so a second call finds count 0, frees
// nothing and returns 0.
int32_t visobj_destroy(visobj* self) {
    int32_t old = self->mesh_component_count;
    if (old > 0 && self->mesh_components) {
        if (self->i_own_mesh_components) {
            for (int32_t i = 0; i < old; ++i) {
                mesh_component* c = self->mesh_components[i];
                if (!c) continue;
                // The component is torn down while its block is still held; releasing the block
                // first would leave this call working on freed memory.
                mesh_component_destroy(c);
                gc_release(c, __FILE__, __LINE__);
            }
        }
        gc_release(self->mesh_components, __FILE__, __LINE__);
    }
    self->mesh_component_count = 0;
    self->mesh_components = nullptr;
    self->i_own_mesh_components = false;
    return old;
}

void visobj_use_model_components(visobj* self, int32_t count, mesh_component* const* components) {
    if (count < 0) count = 0;
    // A borrowed list of equal length is reused by overwriting its slots: 3 borrowed, then 3
    // others, allocates nothing. An owned list must go even at equal length, because overwriting
    // its slots would lose the only pointers to components the object has to free.
    if (self->i_own_mesh_components || count != self->mesh_component_count) {
        visobj_destroy(self);
        if (count > 0) self->mesh_components = new_list(count);
        // visobj_destroy left the list null, so it is still null here for count 0 or a failed
        // allocation. Count then becomes 0, which skips the copy loop and keeps count and list in
        // agreement.
        if (!self->mesh_components) count = 0;
    }
    for (int32_t i = 0; i < count; ++i) self->mesh_components[i] = components[i];
    self->mesh_component_count = count;
    self->i_own_mesh_components = false;
}

bool visobj_set_single_mesh_component(visobj* self, int32_t primitive_type, int32_t vertex_count,
                                      int32_t index_count) {
    const MeshComponentShape shape{vertex_count, index_count};
    return visobj_set_mesh_components(self, primitive_type, 1, &shape);
}

bool visobj_set_mesh_components(visobj* self, int32_t primitive_type, int32_t count, const MeshComponentShape* shapes) {
    if (count < 1) return false;
    // A borrowed list never counts as the same, even with matching shapes, since the caller is to
    // get components that belong to this object. Only type and counts are compared; a kept
    // component keeps its present contents.
    bool same = self->i_own_mesh_components && self->mesh_component_count == count && self->mesh_components;
    for (int32_t i = 0; same && i < count; ++i) {
        const mesh_component* c = self->mesh_components[i];
        same = c && c->primitive_type == primitive_type && c->vertex_count == shapes[i].vertex_count &&
               c->index_count == shapes[i].index_count;
    }
    if (same) return true;
    // The old components go before the new ones are made, so a failure further down leaves the
    // object with none rather than with the old set.
    visobj_destroy(self);
    mesh_component** list = new_list(count);
    if (!list) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto* c = static_cast<mesh_component*>(gc_alloc(sizeof(mesh_component), __FILE__, __LINE__));
        if (!c || !mesh_component_construct(c, primitive_type, shapes[i].vertex_count, shapes[i].index_count)) {
            if (c) gc_release(c, __FILE__, __LINE__);
            // The components made so far go with the list.
            self->mesh_components = list;
            // The count is i, not count, because the slots from i on were never filled. If
            // component 2 of 3 fails, visobj_destroy frees components 0 and 1 and does not read
            // slot 2. Ownership must be true as well, or those two would be skipped.
            self->mesh_component_count = i;
            self->i_own_mesh_components = true;
            visobj_destroy(self);
            return false;
        }
        list[i] = c;
    }
    // The object sees the new list only once every slot holds a constructed component.
    self->mesh_components = list;
    self->mesh_component_count = count;
    self->i_own_mesh_components = true;
    return true;
}

void visobj_2d_size_default_to_native(visobj_2d* self) {
    // One nonzero side is enough to keep the size: (0, 50) stays as it is, while (0, 0) becomes
    // native.
    if (self->size.x == 0 && self->size.y == 0) self->size = self->native;
}

void visobj_3d_size_default_to_native(visobj_3d* self) {
    if (self->size.x == 0 && self->size.y == 0 && self->size.z == 0) self->size = self->native;
}

void visobj_apply_material_to_component(visobj* self, int32_t index) {
    if (index < 0 || index >= self->mesh_component_count || !self->mesh_components) return;
    mesh_component* c = self->mesh_components[index];
    if (!c) return;
    // An existing materials array wins even where it has no element for this index. There is no
    // fallback to the single material then: source is null and the component keeps its drawing
    // values.
    const material* source = self->materials ? material_element(self->materials, index) : self->material;
    if (source) copy_drawing_part(c->material, *source);
    // Set outside the test above, so the effect follows the object even without a source material;
    // a null CALCULATED_EFFECT clears it.
    c->material.effect = self->CALCULATED_EFFECT;
}

void visobj_3d_integrate_velocity(visobj_3d* self, double seconds) {
    self->position.x += static_cast<float>(self->velocity.x * seconds);
    self->position.y += static_cast<float>(self->velocity.y * seconds);
    self->position.z += static_cast<float>(self->velocity.z * seconds);
}

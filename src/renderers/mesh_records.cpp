// Construction, copying, making and destroying of the texture, material and mesh component records.
#include "renderers/mesh_records.h"

#include <cstring>

#include "renderers/renderer.h"
#include "support/core/library_globals.h"
#include "support/core/gc.h"

namespace {

// Sets up, copies and tears down the plain texture, material and mesh component records.
// Constructors and component creation share the same default setters, so a component fills its
// material, and a material its four layers, through one path. Textures and materials are copied by
// value, while a component also owns heap arrays and device resources, so its assignment first
// duplicates the arrays and then goes through mesh_component_destroy. The shared state is this
// releaser pointer, null until set_collision_model_releaser is called and read whenever a
// component is destroyed.
CollisionModelReleaser g_collision_releaser = nullptr;

// The layer is read at the moment of the call, so a record belongs to whichever layer is current
// when it is constructed.
void init_header(object* header, int32_t type_id) {
    header->NAMEREF = -1;
    header->LAYER = current_layer();
    header->type = type_id;
}

}  // namespace

void set_collision_model_releaser(CollisionModelReleaser releaser) { g_collision_releaser = releaser; }

void texture_object_init(texture* self) {
    // The header is carried across the wipe, so this can run after init_header without losing the
    // name, layer and type it wrote.
    object header = self->base;
    *self = texture{};
    self->base = header;
    self->scale = vec3{1.0f, 1.0f, 1.0f};
}

void material_set_defaults(material* self) {
    self->ambient = 0x333333FF;
    self->diffuse = 0xCCCCCCFF;
    self->specular = 0x000000FF;
    self->emissive = 0x000000FF;
    self->shininess = 0.0f;
    self->transparency = 0.0f;
    self->transparent_alpha_ref = 1.0f;
    for (texture* layer : {&self->texture0, &self->texture1, &self->texture2, &self->texture3}) {
        // texture_object_init keeps whatever header it finds, so the layer's header has to be
        // reset first or stale bytes would survive in it.
        layer->base = object{};
        texture_object_init(layer);
    }
    self->effect = nullptr;
    self->render_mode = RENDER_MODE_NORMAL;
    self->smoothing_group = 0;
    self->gouraud_shading = true;
    self->lighting = true;
    self->zbuffer = true;
    self->zwrite_enable = true;
    self->backface_culling = false;
    self->bilinear_filter = true;
    self->trilinear_filter = false;
    self->anisotropic_filter = false;
    self->normalize_normals = false;
    self->additive_color = false;
    self->transparent_alpha_channel = false;
}

void material_copy(material* target, const material* source) {
    // Every member, the header words and the four texture records included, is a plain value.
    if (target != source) *target = *source;
}

bool mesh_component_construct(mesh_component* self, int32_t primitive_type, int32_t vertex_count,
                              int32_t index_count, bool fill_vertices) {
    C1__v__PZ14mesh_component(self);
    self->primitive_type = primitive_type;
    self->vertex_count = vertex_count;
    self->index_count = index_count;
    // A zero or negative vertex_count matches neither branch: the count is stored as given and
    // vertices stays null from the constructor call above.
    if (vertex_count > 0 && !fill_vertices) {
        self->vertices = static_cast<vertex*>(tracked_malloc(vertex_count * sizeof(vertex), __FILE__, __LINE__));
        if (!self->vertices) return false;
    } else if (vertex_count > 0) {
        self->vertices = static_cast<vertex*>(tracked_calloc(vertex_count, sizeof(vertex), __FILE__, __LINE__));
        if (!self->vertices) return false;
        // The zero fill would leave each vertex with colour 0, so the colour is raised to opaque
        // white separately.
        for (int32_t i = 0; i < vertex_count; ++i) self->vertices[i].color = 0xFFFFFFFF;
    }
    if (index_count > 0) {
        self->indices = static_cast<uint16_t*>(tracked_malloc(index_count * sizeof(uint16_t), __FILE__, __LINE__));
        if (!self->indices) {
            // A half-built component is not handed back: with the indices missing, the vertices
            // obtained above are given up too.
            tracked_free(self->vertices, __FILE__);
            self->vertices = nullptr;
            return false;
        }
    }
    return true;
}

void mesh_component_destroy(mesh_component* self) {
    if (!self) return;
    // Either pointer alone is enough to call the releaser, which gets both and so may be handed
    // one null.
    if (g_collision_releaser && (self->opc_tree || self->opc_mesh)) {
        g_collision_releaser(self->opc_tree, self->opc_mesh);
        self->opc_tree = nullptr;
        self->opc_mesh = nullptr;
    }
    tracked_free(self->vertices, __FILE__);
    tracked_free(self->indices, __FILE__);
    self->vertices = nullptr;
    self->indices = nullptr;
    // This runs after the arrays are gone, so the renderer sees null vertices and indices here
    // while the counts still hold their old values. With no active renderer the cached buffer
    // pointers are not touched.
    if (Renderer* renderer = active_renderer()) renderer->release_mesh_buffers(*self);
}

extern "C" {

void C1__v__PZ7TEXTURE(texture* self) {
    if (!self) return;
    init_header(&self->base, TYPE_TEXTURE);
    texture_object_init(self);
}

void D1__v__PZ7TEXTURE(texture*) {}

void aS__v__PZ7TEXTUREPZ7TEXTURE(texture* self, const texture* other) {
    if (self && other && self != other) *self = *other;
}

void C1__v__PZ8material(material* self) {
    if (!self) return;
    init_header(&self->base, TYPE_MATERIAL);
    material_set_defaults(self);
}

void D1__v__PZ8material(material*) {}

void aS__v__PZ8materialPZ8material(material* self, const material* other) {
    if (!self || !other || self == other) return;
    // The target stays the object it was: its name, layer and type are not the source's.
    object header = self->base;
    material_copy(self, other);
    // material_copy overwrote the header along with everything else, so the saved one goes back
    // last.
    self->base = header;
}

void C1__v__PZ14mesh_component(mesh_component* self) {
    if (!self) return;
    *self = mesh_component{};
    // The wipe above leaves the embedded material's header at its empty value; no type id or layer
    // is written, unlike in the material constructor.
    material_set_defaults(&self->material);
}

void aS__v__PZ14mesh_componentPZ14mesh_component(mesh_component* self, const mesh_component* other) {
    if (!self || !other || self == other) return;
    // Copy the source's arrays first: the target's own arrays may be what the source points into.
    vertex* vertices = nullptr;
    uint16_t* indices = nullptr;
    if (other->vertices && other->vertex_count > 0) {
        vertices = static_cast<vertex*>(tracked_malloc(other->vertex_count * sizeof(vertex), __FILE__, __LINE__));
        if (vertices) std::memcpy(vertices, other->vertices, other->vertex_count * sizeof(vertex));
    }
    if (other->indices && other->index_count > 0) {
        indices = static_cast<uint16_t*>(tracked_malloc(other->index_count * sizeof(uint16_t), __FILE__, __LINE__));
        if (indices) std::memcpy(indices, other->indices, other->index_count * sizeof(uint16_t));
    }
    // What the target held is its own: its arrays, device buffers and collision model go.
    mesh_component_destroy(self);
    *self = *other;
    // The struct copy above brought in the source's pointers; replacing them keeps two components
    // from freeing the same arrays.
    self->vertices = vertices;
    self->indices = indices;
    // Keeps count and array in step: a source with vertex_count 24 but null vertices, or a failed
    // allocation, gives a copy with vertex_count 0.
    if (!vertices) self->vertex_count = 0;
    if (!indices) self->index_count = 0;
    // The copy makes its own device buffers and collision model when it is drawn or hit-tested.
    self->VBO = self->owner = self->vertex_buffer = self->index_buffer = nullptr;
    self->last_vertex_length = self->last_index_length = 0;
    self->opc_tree = self->opc_mesh = nullptr;
    self->opc_temporal_cache = 0;
}

}  // extern "C"

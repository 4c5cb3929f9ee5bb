// The texture, material and mesh component records: the values every drawn thing hands the renderer.
//
// Each is a plain standard-layout struct laid out as compiled code lays out the script class (base
// as first member, natural x86-64 alignment, no reuse of tail padding). They are values: a material
// holds its four texture records by value and every mesh component holds its own material by value;
// copying one copies all of it. What a mesh component points to (vertex and index arrays, device
// buffers, collision model) has one owner: the component assignment copies the arrays and leaves the
// copy without device buffers or collision model; mesh_component_destroy frees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "support/core/object.h"
#include "support/values/string_utils.h"
#include "support/geometry/vector_types.h"

class Texture;
struct effect;

// What a material's texture layer draws and how its coordinates are transformed.
struct texture {
    object base;
    float lod_bias;
    float priority;
    vec3 translate;
    vec3 rotate;  // degrees
    vec3 scale;
    vec4 EXTENT;
    Texture* TEXTURE;      // the device texture drawn, or null
    int32_t TEXTURE_TYPE;  // 0 plain, 1 texture_1d, 2 texture_2d, 3 texture_3d
    bool has_mipmaps;
    bool has_border;
    bool defer_loading;
    bool wrap_s;
    bool wrap_t;
    bool wrap_r;
};

// material.render_mode values.
enum MaterialRenderMode : int32_t { RENDER_MODE_NORMAL = 0, RENDER_MODE_WIREFRAME = 1, RENDER_MODE_SOLID_WIREFRAME = 2 };

struct material {
    object base;
    uint32_t ambient;  // colours are 0xRRGGBBAA
    uint32_t diffuse;
    uint32_t specular;
    uint32_t emissive;
    float shininess;
    float transparency;
    float transparent_alpha_ref;
    texture texture0;  // also diffuse_map, diffuse_texture
    texture texture1;  // also ambient_map, ambient_texture
    texture texture2;  // also bump_map, bump_texture
    texture texture3;
    struct effect* effect;
    int32_t render_mode;
    int32_t smoothing_group;
    bool gouraud_shading;
    bool lighting;
    bool zbuffer;
    bool zwrite_enable;
    bool backface_culling;
    bool bilinear_filter;
    bool trilinear_filter;
    bool anisotropic_filter;
    bool normalize_normals;
    bool additive_color;
    bool transparent_alpha_channel;
};

// primitive_type of a triangle list.
constexpr int32_t kPrimitiveTriangleList = 3;

// One drawable piece of geometry with its own material (a record without object header).
struct mesh_component {
    vec3 centre;
    vec3 native;  // extent of the geometry
    struct material material;
    int32_t primitive_type;
    int32_t vertex_count;
    int32_t index_count;
    vertex* vertices;
    uint16_t* indices;
    bone_weight** bone_weights;  // null when not skinned
    void* VBO;                   // device buffers cached by the renderer and the owning model
    void* owner;
    void* vertex_buffer;
    void* index_buffer;
    int32_t last_vertex_length;
    int32_t last_index_length;
    bool is_static;
    void* opc_tree;  // collision model and its mesh description
    void* opc_mesh;
    int32_t opc_temporal_cache;
};

static_assert(std::is_standard_layout_v<texture> && std::is_trivially_copyable_v<texture>);
static_assert(std::is_standard_layout_v<material> && std::is_trivially_copyable_v<material>);
static_assert(std::is_standard_layout_v<mesh_component> && std::is_trivially_copyable_v<mesh_component>);
// The header is a whole first member: the first field follows its padded 24 bytes.
static_assert(offsetof(texture, lod_bias) == sizeof(object) && offsetof(material, ambient) == sizeof(object));
static_assert(offsetof(texture, EXTENT) == 68 && offsetof(texture, TEXTURE) == 88 &&
              offsetof(texture, TEXTURE_TYPE) == 96 && offsetof(texture, wrap_r) == 105 && sizeof(texture) == 112);
static_assert(offsetof(material, texture0) == 56 && offsetof(material, texture3) == 56 + 3 * sizeof(texture) &&
              offsetof(material, effect) == 504 && offsetof(material, render_mode) == 512 &&
              offsetof(material, transparent_alpha_channel) == 530 && sizeof(material) == 536);
static_assert(offsetof(mesh_component, material) == 24 && offsetof(mesh_component, primitive_type) == 560 &&
              offsetof(mesh_component, vertices) == 576 && offsetof(mesh_component, last_vertex_length) == 632 &&
              offsetof(mesh_component, is_static) == 640 && offsetof(mesh_component, opc_tree) == 648 &&
              offsetof(mesh_component, opc_temporal_cache) == 664 && sizeof(mesh_component) == 672);

// The texture record defaults, after the given header fields: every number 0 except scale (1, 1, 1),
// no device texture, every switch false.
void texture_object_init(texture* self);
// The material defaults (ambient 0x333333FF, diffuse 0xCCCCCCFF, specular and emissive 0x000000FF,
// transparent_alpha_ref 1, gouraud_shading, lighting, zbuffer, zwrite_enable and bilinear_filter on,
// the rest 0, null or off; four default texture records), header left as it is.
void material_set_defaults(material* self);
// Copies every member of source into target: the header words, the colours and numbers, the four
// texture records, effect, render mode, smoothing group and the eleven switches.
void material_copy(material* target, const material* source);
// A new component of the given shape: material defaults, the three numbers stored, vertex_count
// vertices zero-filled except their colour 0xFFFFFFFF (left uninitialised, like the indices, when
// the caller fills every vertex itself and asks for no fill), index_count indices left uninitialised
// (both from the tracked allocator), everything else 0 or null. False, with the arrays null and the
// counts kept, when an array cannot be allocated.
bool mesh_component_construct(mesh_component* self, int32_t primitive_type, int32_t vertex_count,
                              int32_t index_count, bool fill_vertices = true);
// Frees the collision model (through the registered releaser), the vertex and index arrays, then has
// the active renderer release the device buffers cached on the component. The pointers are left null.
void mesh_component_destroy(mesh_component* self);

// How the collision kit frees a component's collision model and mesh description; until one is
// registered, mesh_component_destroy leaves them to their owner.
using CollisionModelReleaser = void (*)(void* opc_tree, void* opc_mesh);
void set_collision_model_releaser(CollisionModelReleaser releaser);

extern "C" {
// Header (unnamed, current layer, texture type id), then texture_object_init.
void C1__v__PZ7TEXTURE(texture* self);
// A texture record holds no resources of its own: nothing to do.
void D1__v__PZ7TEXTURE(texture* self);
// self = every field of other, header included. Null operands do nothing.
void aS__v__PZ7TEXTUREPZ7TEXTURE(texture* self, const texture* other);
// Header (unnamed, current layer, material type id), then the material defaults.
void C1__v__PZ8material(material* self);
// A material holds nothing of its own (its effect is a reference): nothing to do.
void D1__v__PZ8material(material* self);
// material_copy (self, other), keeping self's own header (name, layer, type). Null operands do
// nothing.
void aS__v__PZ8materialPZ8material(material* self, const material* other);
// Material defaults, everything else 0 or null.
void C1__v__PZ14mesh_component(mesh_component* self);
// Releases what self held (mesh_component_destroy), then copies centre, native, the material and
// every further member, with copies of other's vertex and index arrays (a count whose array cannot
// be copied becomes 0); device buffers and collision model are not taken over: the copy has none
// until it makes its own. bone_weights stays a reference to the source's weight lists, which their
// model owns and no component frees. Null operands do nothing.
void aS__v__PZ14mesh_componentPZ14mesh_component(mesh_component* self, const mesh_component* other);
}

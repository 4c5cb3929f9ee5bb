// Entry tables of the materials, the meshes, the model classes and the animations.
#include "builtins/mesh_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/meshes/mesh_objects.h"
#include "objects/meshes/model_objects.h"
#include "renderers/mesh_records.h"

#define N(function) native_address(function)

namespace {

// The colours, switches and four embedded texture layers of a surface. The named presets (gold,
// ruby, ...) are objects made per registry: register_material_presets declares them.
const std::vector<BuiltinEntry>& material_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("normal", RENDER_MODE_NORMAL),
        entry_int_constant("wireframe", RENDER_MODE_WIREFRAME),
        entry_int_constant("solid_wireframe", RENDER_MODE_SOLID_WIREFRAME),
        entry_property("ambient", "color"),
        entry_property("diffuse", "color"),
        entry_property("specular", "color"),
        entry_property("emissive", "color"),
        entry_property("shininess", "real32"),
        entry_property("transparency", "real32"),
        entry_property("transparent_alpha_ref", "real32"),
        entry_property("texture0", "texture"),
        entry_alias("diffuse_map", "texture", "7"),
        entry_alias("diffuse_texture", "texture", "7"),
        entry_property("texture1", "texture"),
        entry_alias("ambient_map", "texture", "8"),
        entry_alias("ambient_texture", "texture", "8"),
        entry_property("texture2", "texture"),
        entry_alias("bump_map", "texture", "9"),
        entry_alias("bump_texture", "texture", "9"),
        entry_property("texture3", "texture"),
        entry_property("effect", "&effect"),
        entry_property("render_mode", "int32"),
        entry_property("smoothing_group", "int32"),
        entry_property("gouraud_shading", "bool"),
        entry_property("lighting", "bool"),
        entry_property("zbuffer", "bool"),
        entry_property("zwrite_enable", "bool"),
        entry_property("backface_culling", "bool"),
        entry_property("bilinear_filter", "bool"),
        entry_property("trilinear_filter", "bool"),
        entry_property("anisotropic_filter", "bool"),
        entry_property("normalize_normals", "bool"),
        entry_property("additive_color", "bool"),
        entry_property("transparent_alpha_channel", "bool"),
        entry_method("aS", "void", "&material", N(aS__v__PZ8materialPZ8material)),
        entry_constructor(N(C1__v__PZ8material)),
        entry_destructor(N(D1__v__PZ8material)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& animation_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string", N(on_set_filename__v__PZ9animation)),
        entry_property("MOTION", "void*"),
        entry_method("length", "uint32", "", N(length__j__PZ9animation)),
        entry_method("save_as", "void", "string", N(save_as__v__PZ9animationPZ6string)),
        entry_constructor(N(C1__v__PZ9animation)),
        entry_destructor(N(D1__v__PZ9animation)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& animation_mixer_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("animation0", "&animation", N(on_set_animation0__v__PZ15animation_mixer)),
        entry_property("animation1", "&animation", N(on_set_animation1__v__PZ15animation_mixer)),
        entry_property("animation2", "&animation", N(on_set_animation2__v__PZ15animation_mixer)),
        entry_property("animation3", "&animation", N(on_set_animation3__v__PZ15animation_mixer)),
        entry_property("amount0", "real32", N(on_set_amount0__v__PZ15animation_mixer)),
        entry_property("amount1", "real32", N(on_set_amount1__v__PZ15animation_mixer)),
        entry_property("amount2", "real32", N(on_set_amount2__v__PZ15animation_mixer)),
        entry_property("amount3", "real32", N(on_set_amount3__v__PZ15animation_mixer)),
        entry_property("DIRTY", "bool"),
        entry_constructor(N(C1__v__PZ15animation_mixer)),
        entry_destructor(N(D1__v__PZ15animation_mixer)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& mesh_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("MODEL", "void*"),
        entry_property("is_smoothed", "bool"),
        entry_property("need_tangents", "bool"),
        entry_property("need_binormals", "bool"),
        entry_property("backface_culling", "bool"),
        entry_alias("cull_backfaces", "bool", "4"),
        entry_method("calc_normals", "void", "", N(calc_normals__v__PZ7MESH_2D)),
        entry_method("save_as", "void", "string", N(save_as__v__PZ7MESH_2DPZ6string)),
        entry_constructor(N(C1__v__PZ7MESH_2D)),
        entry_destructor(N(D1__v__PZ7MESH_2D)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& mesh_3d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("MODEL", "void*"),
        entry_property("skin", "mat4"),
        entry_property("is_smoothed", "bool"),
        entry_property("need_tangents", "bool"),
        entry_property("need_binormals", "bool"),
        entry_property("backface_culling", "bool"),
        entry_alias("cull_backfaces", "bool", "5"),
        entry_method("calc_normals", "void", "", N(calc_normals__v__PZ7MESH_3D)),
        entry_method("calc_face_normals", "void", "", N(calc_face_normals__v__PZ7MESH_3D)),
        entry_method("save_as", "void", "string", N(save_as__v__PZ7MESH_3DPZ6string)),
        entry_method("rotate_xyz", "void", "real32 real32 real32", N(rotate_xyz__v__PZ7MESH_3Dfff)),
        entry_method("scale_xyz", "void", "real32 real32 real32", N(scale_xyz__v__PZ7MESH_3Dfff)),
        entry_constructor(N(C1__v__PZ7MESH_3D)),
        entry_destructor(N(D1__v__PZ7MESH_3D)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& model_static_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string", N(on_set_filename__v__PZ15model_static_2d)),
        entry_constructor(N(C1__v__PZ15model_static_2d)),
        entry_destructor(N(D1__v__PZ15model_static_2d)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& model_static_3d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string", N(on_set_filename__v__PZ15model_static_3d)),
        entry_constructor(N(C1__v__PZ15model_static_3d)),
        entry_destructor(N(D1__v__PZ15model_static_3d)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& model_3d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("animation", "&animation"),
        entry_property("LAST_MODEL", "void*"),
        entry_property("POSED_MODEL", "void*"),
        entry_property("time", "real32"),
        entry_property("LAST_TIME", "real32"),
        entry_property("blend_duration", "real32"),
        entry_property("looping", "bool"),
        entry_property("LAST_MOTION", "void*"),
        entry_property("TRANSITION_MOTION", "void*"),
        entry_property("TRANSITION_START_TIME", "real32"),
        entry_constructor(N(C1__v__PZ8model_3d)),
        entry_destructor(N(D1__v__PZ8model_3d)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> mesh_class_declarations() {
    return {
        {"material", TYPE_MATERIAL, material_entries},
        {"animation", TYPE_ANIMATION, animation_entries},
        {"animation_mixer", TYPE_ANIMATION_MIXER, animation_mixer_entries},
        {"mesh_2d", TYPE_MESH_2D, mesh_2d_entries},
        {"mesh_3d", TYPE_MESH_3D, mesh_3d_entries},
        {"model_static_2d", TYPE_MODEL_STATIC_2D, model_static_2d_entries},
        {"model_static_3d", TYPE_MODEL_STATIC_3D, model_static_3d_entries},
        {"model_3d", TYPE_MODEL_3D, model_3d_entries},
    };
}

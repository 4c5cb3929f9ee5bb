// Entry tables of the meshes.
#include "builtins/mesh_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/meshes/mesh_objects.h"

#define N(function) native_address(function)

namespace {

// The methods of the meshes (normals, saving, the skin transform) join these lists with their
// natives.
const std::vector<BuiltinEntry>& mesh_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("MODEL", "void*"),
        entry_property("is_smoothed", "bool"),
        entry_property("need_tangents", "bool"),
        entry_property("need_binormals", "bool"),
        entry_property("backface_culling", "bool"),
        entry_alias("cull_backfaces", "bool", "4"),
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
        entry_constructor(N(C1__v__PZ7MESH_3D)),
        entry_destructor(N(D1__v__PZ7MESH_3D)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> mesh_class_declarations() {
    return {
        {"mesh_2d", TYPE_MESH_2D, mesh_2d_entries},
        {"mesh_3d", TYPE_MESH_3D, mesh_3d_entries},
    };
}

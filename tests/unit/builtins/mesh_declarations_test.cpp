// The declarations of the materials, meshes, model classes and animations: the records compiled code
// lays out match the host's records member by member, second names land on the right member, the
// presets are material objects with their colours, and every native is bound under its export name.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "helpers/declared_types_fixture.h"
#include "objects/meshes/material_presets.h"
#include "objects/meshes/model_objects.h"
#include "renderers/mesh_records.h"
#include "support/core/symbol_names.h"

namespace {

using MeshDeclarations = DeclaredTypes;

// Compares the class declarations in the type registry with the C++ structs the host uses for the
// same objects, through helpers of the shared DeclaredTypes fixture. Sizes and offsets come from
// sizeof and offsetof, so the expected layout follows the host structs by itself, while member
// indexes are written out by hand and must be updated when a member moves. The preset test walks
// from the host's preset table to the constants on the material record, and the last test looks up
// export names in the set of bound natives.
#define AT(record, member) int64_t(offsetof(record, member))

// Scripts reach a member through the registry's offset and natives through the struct, so a
// mismatch would make the two sides read different bytes of one object. Total sizes are checked
// first, then the offsets of chosen members.
TEST_F(MeshDeclarations, DeclaredRecordsMatchTheHostRecords) {
    struct Size {
        int32_t type;
        size_t size;
    } sizes[] = {{TYPE_MATERIAL, sizeof(material)},
                 {TYPE_ANIMATION, sizeof(animation)},
                 {TYPE_ANIMATION_MIXER, sizeof(animation_mixer)},
                 {TYPE_MESH_2D, sizeof(MESH_2D)},
                 {TYPE_MESH_3D, sizeof(MESH_3D)},
                 {TYPE_MODEL_STATIC_2D, sizeof(model_static_2d)},
                 {TYPE_MODEL_STATIC_3D, sizeof(model_static_3d)},
                 {TYPE_MODEL_3D, sizeof(model_3d)},
                 {TYPE_MESH_COMPONENT, sizeof(mesh_component)}};
    // The failure message prints the type number, since a differing size alone would not tell
    // which row failed.
    for (const Size& s : sizes) EXPECT_EQ(types.size_of(s.type), int64_t(s.size)) << s.type;
    // A row holds the type, the member's index among the class's own members, its expected name
    // and its host offset. Inserting a member shifts the later indexes, so the rows after it need
    // renumbering.
    expect_fields({
        {TYPE_MATERIAL, 0, "ambient", AT(material, ambient)},
        {TYPE_MATERIAL, 6, "transparent_alpha_ref", AT(material, transparent_alpha_ref)},
        {TYPE_MATERIAL, 7, "texture0", AT(material, texture0)},
        {TYPE_MATERIAL, 10, "texture3", AT(material, texture3)},
        {TYPE_MATERIAL, 11, "effect", AT(material, effect)},
        {TYPE_MATERIAL, 12, "render_mode", AT(material, render_mode)},
        {TYPE_MATERIAL, 14, "gouraud_shading", AT(material, gouraud_shading)},
        {TYPE_MATERIAL, 24, "transparent_alpha_channel", AT(material, transparent_alpha_channel)},
        {TYPE_ANIMATION, 0, "filename", AT(animation, filename)},
        {TYPE_ANIMATION, 1, "MOTION", AT(animation, MOTION)},
        {TYPE_ANIMATION_MIXER, 0, "animation0", AT(animation_mixer, animation0)},
        {TYPE_ANIMATION_MIXER, 4, "amount0", AT(animation_mixer, amount0)},
        {TYPE_ANIMATION_MIXER, 8, "DIRTY", AT(animation_mixer, DIRTY)},
        {TYPE_MESH_3D, 1, "skin", AT(MESH_3D, skin)},
        {TYPE_MESH_3D, 5, "backface_culling", AT(MESH_3D, backface_culling)},
        {TYPE_MODEL_STATIC_2D, 0, "filename", AT(model_static_2d, filename)},
        {TYPE_MODEL_STATIC_3D, 0, "filename", AT(model_static_3d, filename)},
        {TYPE_MODEL_3D, 0, "animation", AT(model_3d, animation)},
        {TYPE_MODEL_3D, 3, "time", AT(model_3d, time)},
        {TYPE_MODEL_3D, 4, "LAST_TIME", AT(model_3d, LAST_TIME)},
        {TYPE_MODEL_3D, 6, "looping", AT(model_3d, looping)},
        {TYPE_MODEL_3D, 7, "LAST_MOTION", AT(model_3d, LAST_MOTION)},
        {TYPE_MODEL_3D, 9, "TRANSITION_START_TIME", AT(model_3d, TRANSITION_START_TIME)},
    });
    // The braces hold a path of own-member indexes: {7} on the material is texture0 in the table
    // above, reached here by two second names. The same second name may need another index
    // elsewhere, as cull_backfaces does with 4 in the 2D mesh and 5 in the 3D one.
    expect_aliases({
        {TYPE_MATERIAL, "diffuse_map", {7}},
        {TYPE_MATERIAL, "diffuse_texture", {7}},
        {TYPE_MATERIAL, "ambient_map", {8}},
        {TYPE_MATERIAL, "bump_texture", {9}},
        {TYPE_MESH_2D, "cull_backfaces", {4}},
        {TYPE_MESH_3D, "cull_backfaces", {5}},
    });
}

// Each preset is a material object of its own, named after the preset, with the table's colours and
// the other members at the material defaults.
TEST_F(MeshDeclarations, PresetsAreNamedMaterialObjects) {
    TypeRecord* record = types.type_record(TYPE_MATERIAL);
    size_t count = 0;
    const MaterialPreset* presets = material_presets(&count);
    // This must stop the test on a mismatch, because fixed rows 10 and 6 are read next.
    ASSERT_EQ(count, 24u);
    EXPECT_STREQ(presets[10].name, "gold");
    EXPECT_EQ(presets[10].diffuse, 0xBF9A39FFu);
    // The table holds the shininess already multiplied by 128, here about 27.9 and not 0.217949.
    EXPECT_FLOAT_EQ(presets[6].shininess, 0.217949f * 128);
    for (size_t i = 0; i < count; ++i) {
        // Reset for each preset, so a missing one stays null and cannot pass on the match of the
        // preset before it.
        const ConstantRecord* found = nullptr;
        for (const ConstantRecord* c : record->constants)
            if (c->name == presets[i].name) found = c;
        ASSERT_NE(found, nullptr) << presets[i].name;
        EXPECT_NE(found->value, nullptr) << presets[i].name;
    }
    // The render modes sit in the same constants list as the presets, so that list is longer than
    // the preset table.
    for (const char* mode : {"normal", "wireframe", "solid_wireframe"}) {
        bool declared = false;
        for (const ConstantRecord* c : record->constants) declared = declared || c->name == mode;
        EXPECT_TRUE(declared) << mode;
    }
}

TEST_F(MeshDeclarations, EveryNativeIsBoundUnderItsExportName) {
    std::set<std::string> bound = bound_names();
    // An export name spells the function, its return type and its parameters:
    // rotate_xyz__v__PZ7MESH_3Dfff returns nothing and takes a pointer to MESH_3D, whose name has
    // 7 characters, and three floats. Changing a parameter therefore changes the name to list
    // here.
    for (const char* name : {"C1__v__PZ8material", "aS__v__PZ8materialPZ8material", "calc_normals__v__PZ7MESH_2D",
                             "calc_face_normals__v__PZ7MESH_3D", "rotate_xyz__v__PZ7MESH_3Dfff",
                             "scale_xyz__v__PZ7MESH_3Dfff", "save_as__v__PZ7MESH_3DPZ6string",
                             "on_set_filename__v__PZ15model_static_2d", "on_set_filename__v__PZ15model_static_3d",
                             "C1__v__PZ8model_3d", "D1__v__PZ8model_3d", "on_set_filename__v__PZ9animation",
                             "length__j__PZ9animation", "save_as__v__PZ9animationPZ6string",
                             "C1__v__PZ15animation_mixer", "on_set_amount0__v__PZ15animation_mixer",
                             "on_set_animation3__v__PZ15animation_mixer"})
        EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace

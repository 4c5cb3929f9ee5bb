// The declarations of the texture classes, the shader constants and the technique: the records
// compiled code lays out match the host's records member by member, second names land on the right
// component, the technique's constants keep their values in their declaration order, and every
// native is bound under its export name.
#include <gtest/gtest.h>

#include <llvm/IR/Constants.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "helpers/declared_types_fixture.h"
#include "objects/gpu/shader_parameter_objects.h"
#include "objects/gpu/texture_objects.h"

namespace {

using GpuDeclarations = DeclaredTypes;

#define AT(record, member) int64_t(offsetof(record, member))

TEST_F(GpuDeclarations, DeclaredRecordsMatchTheHostRecords) {
    const std::pair<int32_t, int64_t> sizes[] = {
        {TYPE_TEXTURE, sizeof(texture)},          {TYPE_TEXTURE_1D, sizeof(texture_1d)},
        {TYPE_TEXTURE_2D, sizeof(texture_2d)},    {TYPE_TEXTURE_3D, sizeof(texture_3d)},
        {TYPE_UNIFORM, sizeof(UNIFORM)},          {TYPE_UNIFORM_FLOAT, sizeof(uniform_float)},
        {TYPE_UNIFORM_FLOAT2, sizeof(uniform_float2)}, {TYPE_UNIFORM_FLOAT3, sizeof(uniform_float3)},
        {TYPE_UNIFORM_FLOAT4, sizeof(uniform_float4)}, {TYPE_UNIFORM_TEXTURE, sizeof(uniform_texture)},
        {TYPE_TECHNIQUE, sizeof(technique)},
    };
    for (const auto& [type, size] : sizes) EXPECT_EQ(types.size_of(type), size) << type;
    expect_fields({
        {TYPE_TEXTURE, 2, "translate", AT(texture, translate)},
        {TYPE_TEXTURE, 5, "EXTENT", AT(texture, EXTENT)},
        {TYPE_TEXTURE, 6, "TEXTURE", AT(texture, TEXTURE)},
        {TYPE_TEXTURE, 7, "TEXTURE_TYPE", AT(texture, TEXTURE_TYPE)},
        {TYPE_TEXTURE, 13, "wrap_r", AT(texture, wrap_r)},
        {TYPE_TEXTURE_1D, 1, "filename", AT(texture_1d, filename)},
        {TYPE_TEXTURE_2D, 0, "size", AT(texture_2d, size)},
        {TYPE_TEXTURE_2D, 2, "TEXTURE_CACHE_ENTRY", AT(texture_2d, TEXTURE_CACHE_ENTRY)},
        {TYPE_TEXTURE_3D, 1, "filename", AT(texture_3d, filename)},
        {TYPE_UNIFORM, 3, "DATAP", AT(UNIFORM, DATAP)},
        {TYPE_UNIFORM_FLOAT3, 0, "data", AT(uniform_float3, data)},
        {TYPE_UNIFORM_TEXTURE, 0, "texture", AT(uniform_texture, texture)},
        {TYPE_TECHNIQUE, 1, "fx_program", AT(technique, fx_program)},
        {TYPE_TECHNIQUE, 2, "DIRTY", AT(technique, DIRTY)},
    });
}

TEST_F(GpuDeclarations, SecondNamesAndConstants) {
    expect_aliases({
        {TYPE_TEXTURE, "translate_z", {2, 2}}, {TYPE_TEXTURE, "rotate_x", {3, 0}},
        {TYPE_TEXTURE, "scale_y", {4, 1}},     {TYPE_TEXTURE_2D, "height", {0, 1}},
        {TYPE_TEXTURE_3D, "depth", {0, 2}},    {TYPE_UNIFORM_FLOAT3, "z", {0, 2}},
        {TYPE_UNIFORM_FLOAT4, "w", {0, 3}},    {TYPE_UNIFORM_FLOAT2, "x", {0, 0}},
    });
    std::vector<std::pair<std::string, int64_t>> constants;
    for (const ConstantRecord* c : types.type_record(TYPE_TECHNIQUE)->constants)
        if (auto* value = llvm::dyn_cast_or_null<llvm::ConstantInt>(c->value ? c->value->value : nullptr))
            constants.emplace_back(c->name, value->getSExtValue());
    EXPECT_EQ(constants, (std::vector<std::pair<std::string, int64_t>>{
                                 {"arb", 2}, {"asm", 4}, {"glsl", 3}, {"hlsl", 5}, {"fx10", 6}}));
}

TEST_F(GpuDeclarations, EveryNativeIsBound) {
    const std::set<std::string> bound = bound_names();
    for (const char* name :
         {"C1__v__PZ7TEXTURE", "D1__v__PZ7TEXTURE", "aS__v__PZ7TEXTUREPZ7TEXTURE", "C1__v__PZ10texture_1d",
          "C1__v__PZ10texture_2d", "D1__v__PZ10texture_2d", "on_set_filename__v__PZ10texture_2d",
          "render_from__b__PZ10texture_2dPZ6objectiiii", "render_from__b__PZ10texture_2diiii",
          "save_as__b__PZ10texture_2dPZ6stringf", "save_as__b__PZ10texture_2dPZ6stringiiii",
          "get_color__j__PZ10texture_2dii", "D1__v__PZ10texture_3d", "C1__v__PZ7UNIFORM", "C1__v__PZ14uniform_float3",
          "D1__v__PZ15uniform_texture", "C1__v__PZ9technique", "on_set_profile__v__PZ9technique",
          "on_set_fx_program__v__PZ9technique"})
        EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace

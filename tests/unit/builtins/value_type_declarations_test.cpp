// The declarations of the value-like types: bound export names, record layouts shared with the
// natives, colour constants and what only run-time code may call.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "builtins/builtin_library.h"
#include "compiler/registry/types.h"
#include "helpers/layer_fixture.h"
#include "support/core/library_globals.h"
#include "support/geometry/color.h"
#include "support/geometry/vector_types.h"

namespace {

// Checks the value-like types from three sides: the names the registry declares, the export names
// that are bound, and the record layouts the natives share. SetUp fills the declared and bound
// sets from one registry, and tests compare the two to tell a method that is merely declared from
// one whose name is an export. Layouts are not computed in SetUp, so the layout test does that
// itself. The colour test at the end uses another fixture, because the text parser looks constants
// up through the current layer.
class ValueTypeDeclarations : public ::testing::Test {
protected:
    void SetUp() override {
        types.register_builtins();
        // Only function records with ids below first_own_id are taken, which keeps the set to the
        // builtins' functions.
        for (auto& [id, r] : types.records())
            if (r->kind == KIND_FUNCTION && id < types.first_own_id()) declared.insert(r->mangled);
        for (const std::string& name : builtin_export_names(types)) bound.insert(name);
    }

    // Searches the class's members in order and returns nullptr when none has the name, so callers
    // check the result first. The class id must belong to a registered class, because its record
    // is dereferenced without a check.
    const MemberRecord* member(int32_t class_id, const std::string& name) {
        for (const MemberRecord* m : types.type_record(class_id)->members)
            if (m->name == name) return m;
        return nullptr;
    }

    Types types;
    std::set<std::string> declared;
    std::set<std::string> bound;
};

TEST_F(ValueTypeDeclarations, MethodsAreBoundToTheirExports) {
    for (const char* name :
         {"typeof__PZ6string__PZ4bone", "aS__v__PZ4bonePZ4bone", "C1__v__PZ4bone", "D1__v__PZ11bone_weight",
          "typeof__PZ6string__PZ14mesh_component", "D1__v__PZ14mesh_component", "aS__v__PZ4quatPZ4mat4",
          "inverse__v__PZ4quat", "C1__v__PZ10quat_track", "D1__v__PZ10quat_track", "to__PZ6string__PZ5color",
          "to__j__PZ5color", "aS__v__PZ5colorZ5color", "aS__v__PZ8datetimeZ8datetime",
          "aS__v__PZ9time_unixZ9time_unix", "aS__v__PZ4mat4PZ4quat", "nt__b__PZ4mat4", "dv__PZ4vec2__PZ4vec2PZ4vec2",
          "aS__v__PZ4vec2PZ4vec4", "aS__v__PZ4vec4PZ4vec3", "cross_product__PZ4vec3__PZ4vec3PZ4vec3",
          "distance_squared__f__PZ4vec4PZ4vec4", "C1__v__PZ10vec3_track", "D1__v__PZ10vec3_track"})
        EXPECT_TRUE(bound.count(name)) << name;
    // This asks the declared set, not the bound one: vec2 must not even declare the method.
    EXPECT_FALSE(declared.count("cross_product__PZ4vec2__PZ4vec2PZ4vec2")) << "cross_product is vec3's alone";
}

// The copy is declared as OP_ASSIGN but bound to an export called aS, so the two sets are expected
// to differ here.
TEST_F(ValueTypeDeclarations, MeshComponentCopyIsForRunTimeCodeOnly) {
    EXPECT_TRUE(declared.count("OP_ASSIGN__v__PZ14mesh_componentPZ14mesh_component"));
    EXPECT_FALSE(bound.count("OP_ASSIGN__v__PZ14mesh_componentPZ14mesh_component")) << "no export has that name";
    EXPECT_TRUE(bound.count("aS__v__PZ14mesh_componentPZ14mesh_component")) << "the native it is bound to";
    EXPECT_TRUE(bound.count("C1__v__PZ14mesh_component"));
    const MemberRecord* weights = member(TYPE_MESH_COMPONENT, "bone_weights");
    ASSERT_NE(weights, nullptr);
    const TypeRecord* r = types.type_record(weights->type);
    // The kind is asserted before elements[0] is read, as that element is taken to be the
    // pointed-to type.
    ASSERT_EQ(r->kind, KIND_POINTER);
    EXPECT_EQ(r->elements[0]->id, types.pointer_type_of(TYPE_BONE_WEIGHT)) << "a reference to a bone_weight reference";
    std::string text = builtin_declarations_text();
    // The newline in the search text keeps a longer class name with the same beginning from
    // matching.
    size_t mesh = text.find("define mesh_component\n");
    ASSERT_NE(mesh, std::string::npos);
    // Cuts out the text of this one class, so that the searches below cannot find a match in
    // another declaration.
    std::string block = text.substr(mesh, text.find("\nend\n", mesh) - mesh);
    EXPECT_EQ(block.find("VBO"), std::string::npos);
    EXPECT_EQ(block.find("OP_ASSIGN"), std::string::npos);
    // The member is a pointer to a pointer in the registry, yet the declarations text shows it as
    // a plain bone_weight property.
    EXPECT_NE(block.find("    property bone_weight bone_weights\n"), std::string::npos);
    EXPECT_NE(block.find("    property material material\n"), std::string::npos);
}

TEST_F(ValueTypeDeclarations, RecordLayoutsMatchTheNativeStructs) {
    // Offsets and sizes are read below, and SetUp has only registered the types.
    types.build_all_class_layouts(false);
    struct Field {
        int32_t class_id;
        int32_t index;
        size_t offset;
    } fields[] = {
        {TYPE_BONE, 3, offsetof(bone, rotation)},
        {TYPE_BONE, 14, offsetof(bone, base_matrix)},
        {TYPE_BONE, 15, offsetof(bone, matrix)},
        {TYPE_BONE, 16, offsetof(bone, position_bezier_x_count)},
        {TYPE_BONE, 35, offsetof(bone, scale_bezier_z)},
        {TYPE_BONE_WEIGHT, 2, offsetof(bone_weight, next)},
        {TYPE_QUAT_TRACK, 1, offsetof(quat_track, value)},
    };
    // The index goes to field_offset unchanged, so the table holds record field numbers and not
    // member indexes counted from 0.
    for (const Field& f : fields) EXPECT_EQ(types.field_offset(f.class_id, f.index), static_cast<int64_t>(f.offset)) << f.index;
    EXPECT_EQ(types.size_of(TYPE_BONE), static_cast<int64_t>(sizeof(bone)));
    EXPECT_EQ(types.size_of(TYPE_BONE_WEIGHT), static_cast<int64_t>(sizeof(bone_weight)));
    EXPECT_EQ(types.size_of(TYPE_QUAT), static_cast<int64_t>(sizeof(quat)));
    EXPECT_EQ(types.size_of(TYPE_QUAT_TRACK), static_cast<int64_t>(sizeof(quat_track)));
}

// The colour text parser asks the current layer's registry for colour constants.
using ColourConstantLookup = LayerFixture;

TEST_F(ColourConstantLookup, ColourConstantsAnswerTheColourTextParser) {
    const std::vector<ConstantRecord*>& constants = layer->type_record(TYPE_COLOR)->constants;
    // The count is asserted before front() and back(), which must not be called on an empty
    // vector.
    ASSERT_EQ(constants.size(), 148u);
    EXPECT_EQ(constants.front()->name, "alice_blue");
    EXPECT_EQ(constants.back()->name, "transparent");

    // The constant's name is case-sensitive: alice_blue gives 0xF0F8FFFF, while Alice_Blue gives
    // 0. An unknown name also gives 0, the same value as transparent, so the result alone cannot
    // tell the two apart.
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {{"color.dark_sea_green", 0x8FBC8BFFu}, {"COLOUR.transparent", 0u}, {"color.alice_blue", 0xF0F8FFFFu},
                 {"color.Alice_Blue", 0u}, {"color.no_such_colour", 0u}};
    for (const Case& c : cases) {
        string* text = string_from_utf8(c.text);
        EXPECT_EQ(color_from_string(text), c.value) << c.text;
        // Each pass releases the string it created. The check above is an EXPECT, so a failed case
        // still reaches this line.
        string_release(text);
    }
}

}  // namespace

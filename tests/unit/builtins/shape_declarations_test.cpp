// The declarations of path_2d, path_3d and shape: second names land on the right member and
// component, the constants hold their values, and every method's mangled name is the export its
// native is bound under (the variadic do_lines and dashes included).
#include <gtest/gtest.h>

#include <llvm/IR/Constants.h>

#include <map>

#include "helpers/declared_types_fixture.h"

namespace {

using ShapeDeclarations = DeclaredTypes;

TEST_F(ShapeDeclarations, SecondNamesAndConstants) {
    expect_aliases({
        {TYPE_PATH_2D, "stroke", {0}},
        {TYPE_PATH_2D, "stroke_alpha", {0, 3}},
        {TYPE_PATH_3D, "stroke_alpha", {0, 3}},
        {TYPE_SHAPE, "fill", {5}},
        {TYPE_SHAPE, "fill_alpha", {5, 3}},
    });
    EXPECT_EQ(alias(TYPE_PATH_3D, "stroke"), nullptr) << "path_3d has only the alpha alias";
    EXPECT_EQ(alias(TYPE_PATH_2D, "stroke_alpha")->type, TYPE_UINT8);
    EXPECT_EQ(alias(TYPE_SHAPE, "fill_alpha")->type, TYPE_INT8);
    std::map<std::string, int64_t> constants;
    for (const ConstantRecord* c : types.type_record(TYPE_SHAPE)->constants)
        if (auto* value = llvm::dyn_cast_or_null<llvm::ConstantInt>(c->value ? c->value->value : nullptr))
            constants[c->name] = value->getSExtValue();
    EXPECT_EQ(constants, (std::map<std::string, int64_t>{
                                 {"cap_butt", 0}, {"cap_round", 1}, {"cap_square", 2}, {"join_none", 3},
                                 {"join_miter", 2}, {"join_mitre", 2}, {"join_round", 1}, {"join_bevel", 0},
                                 {"type_stretch", 0}, {"type_chase", 1}, {"type_lead", 2}, {"type_repeat", 3},
                                 {"type_repeat_whole", 4}, {"fill_rule_nonzero", 0}, {"fill_rule_odd", 1},
                                 {"fill_rule_positive", 2}, {"fill_rule_negative", 3}, {"fill_rule_abs_geq_two", 4}}));
}

TEST_F(ShapeDeclarations, MethodsMangleToTheirExports) {
    const std::set<std::string> declared = declared_names();
    const std::set<std::string> bound = bound_names();
    for (const char* name :
         {"do_move__v__PZ7path_2dff", "do_spline__v__PZ7path_2dffffff", "do_lines__v__PZ7path_2dfz",
          "do_stroke_width__v__PZ7path_2df", "clear__v__PZ7path_2d", "do_close__v__PZ7path_2d",
          "do_spline__v__PZ7path_3dfffffffff", "do_lines__v__PZ7path_3dfz", "do_shift__v__PZ7path_3dfff",
          "edit_off__v__PZ5shape", "dashes__v__PZ5shapefz"}) {
        EXPECT_TRUE(declared.count(name)) << name;
        EXPECT_TRUE(bound.count(name)) << name;
    }
    // edit_on is bound to the setter of outlines; no export bears its own name.
    EXPECT_TRUE(bound.count("on_set_outlines__v__PZ5shape"));
    EXPECT_FALSE(bound.count("edit_on__v__PZ5shape"));
    for (const char* name : {"C1__v__PZ5shape", "D1__v__PZ7path_3d", "on_set_closed__v__PZ7path_2d",
                             "on_set_filename__v__PZ5shape", "on_set_rescale_points__v__PZ5shape"})
        EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace

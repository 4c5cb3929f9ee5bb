// The declarations of the camera, the lights and the world: second names land on the right
// component, the hidden light kind is upper-case, and every native is bound under its export name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "helpers/declared_types_fixture.h"

namespace {

using Scene3dDeclarations = DeclaredTypes;

TEST_F(Scene3dDeclarations, SecondNamesNameTheirComponents) {
    expect_aliases({
        {TYPE_CAMERA, "pov_offset_x", {1, 0}},
        {TYPE_CAMERA, "pov_offset_y", {1, 1}},
        {TYPE_CAMERA, "pov_offset_z", {1, 2}},
        {TYPE_WORLD, "gravity_x", {0, 0}},
        {TYPE_WORLD, "gravity_y", {0, 1}},
        {TYPE_WORLD, "gravity_z", {0, 2}},
        // The camera reaches its base's names too.
        {TYPE_VISOBJ_CAMERA, "frustrum_far", {5}},
    });
    EXPECT_EQ(alias(TYPE_LIGHT, "attenuation"), nullptr);
    EXPECT_TRUE(types.type_record(TYPE_LIGHT)->aliases.empty());
}

TEST_F(Scene3dDeclarations, EveryNativeIsBound) {
    const std::set<std::string> bound = bound_names();
    for (const char* name :
         {"C1__v__PZ6camera", "D1__v__PZ6camera", "forward__v__PZ6cameraf", "horizontal_forward__v__PZ6cameraf",
          "back__v__PZ6cameraf", "horizontal_back__v__PZ6cameraf", "strafe_left__v__PZ6cameraf",
          "horizontal_strafe_left__v__PZ6cameraf", "strafe_right__v__PZ6cameraf",
          "horizontal_strafe_right__v__PZ6cameraf", "strafe_up__v__PZ6cameraf", "strafe_down__v__PZ6cameraf",
          "yaw__v__PZ6cameraf", "pitch__v__PZ6cameraf", "roll__v__PZ6cameraf", "C1__v__PZ5LIGHT", "D1__v__PZ5LIGHT",
          "C1__v__PZ13light_ambient", "D1__v__PZ13light_ambient", "C1__v__PZ17light_directional",
          "D1__v__PZ17light_directional", "C1__v__PZ11light_point", "D1__v__PZ11light_point",
          "C1__v__PZ10light_spot", "D1__v__PZ10light_spot", "C1__v__PZ5world", "D1__v__PZ5world"})
        EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace

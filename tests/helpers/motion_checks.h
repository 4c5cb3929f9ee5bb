// Checks shared by the tests of the motion readers.
#pragma once

#include <gtest/gtest.h>

#include "support/motions/motion.h"
#include "support/values/string_utils.h"

// Expects a motion of kind 5 whose bones are, in this order, "hips" without a parent and "leftleg"
// under "hips"; answers the two bones (both null when the read gave no such motion).
inline std::pair<bone*, bone*> expect_hips_and_left_leg(const MotionReadResult& read) {
    EXPECT_TRUE(read.motion) << (read.error ? read.error : "");
    if (!read.motion || read.motion->bones.size() != 2) {
        ADD_FAILURE() << "not a motion of two bones";
        return {nullptr, nullptr};
    }
    const Motion& m = *read.motion;
    EXPECT_EQ(m.kind, Motion::kKindOffsets);
    bone* hips = m.bones[0];
    bone* leg = m.bones[1];
    EXPECT_EQ(string_to_utf8(hips->name), "hips");
    EXPECT_TRUE(string_is_empty(hips->parent_name));
    EXPECT_EQ(string_to_utf8(leg->name), "leftleg");
    EXPECT_EQ(string_to_utf8(leg->parent_name), "hips");
    return {hips, leg};
}

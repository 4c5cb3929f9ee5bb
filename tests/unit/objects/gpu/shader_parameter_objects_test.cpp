// The shader constants and the technique: what construction leaves in them (over memory that held
// other values) and when a technique counts as changed.
#include "objects/gpu/shader_parameter_objects.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills the record with 0xAB bytes before construction, so a field the constructor leaves alone
// shows up as a wrong value instead of a lucky zero. It returns its argument so that it can wrap
// it in the constructor call.
template <typename Record>
Record* scribbled(Record* r) {
    std::memset(static_cast<void*>(r), 0xAB, sizeof(Record));
    return r;
}

TEST(ShaderParameterObjects, UniformsCountTheirFloatsAndPointAtTheirOwnData) {
    uniform_float u1;
    uniform_float2 u2;
    uniform_float3 u3;
    uniform_float4 u4;
    C1__v__PZ13uniform_float(scribbled(&u1));
    C1__v__PZ14uniform_float2(scribbled(&u2));
    C1__v__PZ14uniform_float3(scribbled(&u3));
    C1__v__PZ14uniform_float4(scribbled(&u4));
    const struct {
        const UNIFORM* base;
        const float* data;
        // One number serves three checks: a uniform of n floats must have both reg_count and
        // UNIFORM_TYPE equal to n, and n zeroed values behind its data pointer.
        int32_t floats;
    } cases[] = {{&u1.base, &u1.data, 1}, {&u2.base, &u2.data.x, 2}, {&u3.base, &u3.data.x, 3}, {&u4.base, &u4.data.x, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.base->reg, 0) << c.floats;
        EXPECT_EQ(c.base->reg_count, c.floats);
        EXPECT_EQ(c.base->UNIFORM_TYPE, c.floats);
        EXPECT_EQ(c.base->DATAP, c.data) << "DATAP is the object's own data";
        for (int i = 0; i < c.floats; ++i) EXPECT_EQ(c.data[i], 0.0f) << c.floats << " float " << i;
        EXPECT_EQ(c.base->base.NAMEREF, -1);
    }
    // The plain base has no data of its own, so its counts stay 0 and DATAP is null.
    UNIFORM bare;
    C1__v__PZ7UNIFORM(scribbled(&bare));
    EXPECT_EQ(bare.reg_count, 0);
    EXPECT_EQ(bare.UNIFORM_TYPE, 0);
    EXPECT_EQ(bare.DATAP, nullptr);
    uniform_texture ut;
    C1__v__PZ15uniform_texture(scribbled(&ut));
    EXPECT_EQ(ut.texture, nullptr);
}

TEST(ShaderParameterObjects, ATechniqueIsDirtyOnlyAfterItsProfileOrProgramIsSet) {
    technique t;
    C1__v__PZ9technique(scribbled(&t));
    EXPECT_EQ(t.profile, 0);
    EXPECT_EQ(t.fx_program, nullptr);
    EXPECT_FALSE(t.DIRTY);
    // The plain assignment leaves DIRTY alone; the hook called after it raises the flag, and
    // whoever takes the change lowers it again.
    t.profile = TECHNIQUE_GLSL;
    on_set_profile__v__PZ9technique(&t);
    EXPECT_TRUE(t.DIRTY);
    t.DIRTY = false;  // the effect took the change
    on_set_fx_program__v__PZ9technique(&t);
    EXPECT_TRUE(t.DIRTY);
    on_set_profile__v__PZ9technique(nullptr);  // a null object is ignored
}

}  // namespace

/*
 * Checks two-, three- and four-component vectors: arithmetic, comparison, measures, and assignment
 * between sizes. Binary operators and negation return a pointer to a new vector and leave their
 * operands alone, while the compound forms, normalize and assignment write through their first
 * argument. Several tests reuse a vector that an earlier call has changed, so the order of their
 * statements matters.
 */
#include "support/geometry/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The text is copied out before the string is released, so the result does not depend on the
// runtime string.
std::string take_text(string* s) {
    std::string text = s ? string_to_utf8(s) : "<null>";
    string_release(s);
    return text;
}

}  // namespace

TEST(Vector, ArithmeticMakesNewValuesAndInPlaceChangesTheLeft) {
    vec3 a{1, 2, 3}, b{4, 5, 6};
    vec3* sum = pl__PZ4vec3__PZ4vec3PZ4vec3(&a, &b);
    vec3* difference = mi__PZ4vec3__PZ4vec3PZ4vec3(&a, &b);
    vec3* product = ml__PZ4vec3__PZ4vec3PZ4vec3(&a, &b);
    vec3* negated = ng__PZ4vec3__PZ4vec3(&a);
    // The pointers are dereferenced below, so a null result has to end the test here.
    ASSERT_TRUE(sum && difference && product && negated);
    EXPECT_TRUE((sum->x == 5 && sum->y == 7 && sum->z == 9));
    EXPECT_TRUE((difference->x == -3 && difference->y == -3 && difference->z == -3));
    EXPECT_TRUE((product->x == 4 && product->y == 10 && product->z == 18));
    EXPECT_TRUE((negated->x == -1 && negated->y == -2 && negated->z == -3));
    EXPECT_TRUE((a.x == 1 && a.y == 2 && a.z == 3));  // operands untouched

    // Division by zero is not caught; it follows floating-point rules, so 1 / 0 and -1 / 0 give
    // the two infinities.
    vec2 zero{0, 0}, c{1, -1};
    vec2* quotient = dv__PZ4vec2__PZ4vec2PZ4vec2(&c, &zero);
    EXPECT_EQ(quotient->x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(quotient->y, -std::numeric_limits<float>::infinity());

    vec4 d{1, 2, 3, 4}, e{2, 2, 2, 2};
    // The four steps build on each other. For x: 1 + 2 = 3, times 2 is 6, minus 2 is 4, divided by
    // 2 is 2. In effect each component grows by 1.
    pL__v__PZ4vec4PZ4vec4(&d, &e);
    mL__v__PZ4vec4PZ4vec4(&d, &e);
    mI__v__PZ4vec4PZ4vec4(&d, &e);
    dV__v__PZ4vec4PZ4vec4(&d, &e);
    EXPECT_TRUE((d.x == 2 && d.y == 3 && d.z == 4 && d.w == 5));

    vec4* filled = to__PZ4vec4__f(2.5f);
    EXPECT_TRUE((filled->x == 2.5f && filled->y == 2.5f && filled->z == 2.5f && filled->w == 2.5f));
}

// An ordering holds only if it holds for every component. For (1, 2) and (2, 1) both < and > are
// therefore false, and a false < must not be taken to mean >=.
TEST(Vector, ComparisonsHoldComponentByComponent) {
    vec2 a{1, 2}, b{2, 3}, c{2, 1};
    EXPECT_TRUE(lt__b__PZ4vec2PZ4vec2(&a, &b));
    EXPECT_FALSE(lt__b__PZ4vec2PZ4vec2(&a, &c));
    EXPECT_FALSE(gt__b__PZ4vec2PZ4vec2(&a, &c));  // (1, 2) and (2, 1) are not ordered
    EXPECT_TRUE(le__b__PZ4vec2PZ4vec2(&a, &a));
    // Equal x components are enough for >=, though they would make > false.
    EXPECT_TRUE(ge__b__PZ4vec2PZ4vec2(&b, &c));
    EXPECT_TRUE(gt__b__PZ4vec2PZ4vec2(&b, &a));
    EXPECT_TRUE(eq__b__PZ4vec2PZ4vec2(&a, &a));
    EXPECT_TRUE(ne__b__PZ4vec2PZ4vec2(&a, &c));
    vec3 p{1, 2, 3}, q{1, 2, 4};
    EXPECT_FALSE(eq__b__PZ4vec3PZ4vec3(&p, &q));
    // A null vector counts as false, so its negation is true.
    EXPECT_TRUE(nt__b__PZ4vec3(nullptr));
    EXPECT_FALSE(nt__b__PZ4vec3(&p));
}

TEST(Vector, MeasuresAndNormalize) {
    vec2 v{3, 4}, origin{0, 0};
    EXPECT_FLOAT_EQ(length__f__PZ4vec2(&v), 5);
    EXPECT_FLOAT_EQ(distance__f__PZ4vec2PZ4vec2(&v, &origin), 5);
    EXPECT_FLOAT_EQ(distance_squared__f__PZ4vec2PZ4vec2(&v, &origin), 25);
    EXPECT_FLOAT_EQ(dot_product__f__PZ4vec2PZ4vec2(&v, &v), 25);
    // Changes v in place to (3/5, 4/5), so the measures of the original vector have to be taken
    // first.
    normalize__v__PZ4vec2(&v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    normalize__v__PZ4vec2(&origin);
    EXPECT_TRUE((origin.x == 0 && origin.y == 0));  // zero stays zero, no NaN

    vec3 w{0, 0, 2};
    normalize__v__PZ4vec3(&w);
    EXPECT_TRUE((w.x == 0 && w.y == 0 && w.z == 1));
    vec4 u{1, 1, 1, 1};
    normalize__v__PZ4vec4(&u);
    // (1, 1, 1, 1) has length 2, so each component becomes a half.
    EXPECT_FLOAT_EQ(u.w, 0.5f);

    vec3 x{1, 0, 0}, y{0, 1, 0};
    vec3* z = cross_product__PZ4vec3__PZ4vec3PZ4vec3(&x, &y);
    EXPECT_TRUE((z->x == 0 && z->y == 0 && z->z == 1));
    vec3* minus_z = cross_product__PZ4vec3__PZ4vec3PZ4vec3(&y, &x);
    // Swapping the operands of a cross product reverses its direction.
    EXPECT_EQ(minus_z->z, -1);
}

TEST(Vector, AssignmentAcrossSizesZeroesWhatTheSourceLacks) {
    vec2 small{1, 2};
    vec3 middle{7, 8, 9};
    vec4 large{5, 6, 7, 8};
    aS__v__PZ4vec4PZ4vec2(&large, &small);
    // The old z and w, 7 and 8, are overwritten with zeros rather than kept.
    EXPECT_TRUE((large.x == 1 && large.y == 2 && large.z == 0 && large.w == 0));
    aS__v__PZ4vec3PZ4vec2(&middle, &small);
    EXPECT_TRUE((middle.x == 1 && middle.y == 2 && middle.z == 0));
    vec4 source{1, 2, 3, 4};
    aS__v__PZ4vec3PZ4vec4(&middle, &source);
    // Going to a smaller vector drops the extra components, here the w of 4.
    EXPECT_TRUE((middle.x == 1 && middle.y == 2 && middle.z == 3));
    aS__v__PZ4vec4PZ4vec3(&large, &middle);
    EXPECT_TRUE((large.x == 1 && large.z == 3 && large.w == 0));
    vec2 target{0, 0};
    aS__v__PZ4vec2PZ4vec4(&target, &source);
    EXPECT_TRUE((target.x == 1 && target.y == 2));
    // middle holds (1, 2, 3) by now, so target keeps the values it already had, and assigning it
    // to itself must not disturb them.
    aS__v__PZ4vec2PZ4vec3(&target, &middle);
    aS__v__PZ4vec2PZ4vec2(&target, &target);
    EXPECT_TRUE((target.x == 1 && target.y == 2));
    EXPECT_EQ(take_text(typeof__PZ6string__PZ4vec2(&target)), "vec2");
    EXPECT_EQ(take_text(typeof__PZ6string__PZ4vec3(&middle)), "vec3");
    EXPECT_EQ(take_text(typeof__PZ6string__PZ4vec4(&large)), "vec4");
}

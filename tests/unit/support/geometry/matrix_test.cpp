/*
 * Checks matrices, quaternions and animation records, partly against formulas written out here.
 * Matrices hold their rows one after another, act on row vectors and carry an identity flag that
 * operations trust without looking at the elements, so the tests follow the flag through sums,
 * products, assignment and copies. Multiplication order is the other concern: the two matrix
 * products agree with each other, while the two quaternion products run in opposite orders.
 */
#include "support/geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/geometry/quat.h"
#include "support/geometry/records.h"
#include "support/geometry/vector.h"

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

// Sets the flag along with the elements, so operations given this matrix can take their identity
// shortcuts.
mat4 identity() {
    mat4 m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    m.identity = 1;
    return m;
}

// Fills the elements with first to first + 15 and leaves the identity flag at 0.
mat4 numbered(float first) {
    mat4 m{};
    for (int k = 0; k < 16; ++k) m.m[k] = first + k;
    return m;
}

// The Hamilton product l ⊗ r, written out independently of the runtime.
quat hamilton(const quat& l, const quat& r) {
    return quat{l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y - l.x * r.z + l.y * r.w + l.z * r.x,
                l.w * r.z + l.x * r.y - l.y * r.x + l.z * r.w, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}

// Compares component by component, so q and -q fail here although they are the same rotation.
void expect_quat_near(const quat& a, const quat& b) {
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
    EXPECT_NEAR(a.z, b.z, 1e-6);
    EXPECT_NEAR(a.w, b.w, 1e-6);
}

}  // namespace

TEST(Matrix, IdentityFlagIsACache) {
    mat4 r{};
    to__Z4mat4__f(&r, 1.0f);
    EXPECT_EQ(r.identity, 0);
    EXPECT_FALSE(mat4_is_identity(&r));

    mat4 plain = identity();
    // With the flag cleared, the test has to compare elements; success is then remembered in the
    // flag.
    plain.identity = 0;
    plain.m[1] = 5e-7f;  // within the tolerance
    EXPECT_TRUE(mat4_is_identity(&plain));
    EXPECT_EQ(plain.identity, 1);  // the test sets the flag

    mat4 flagged = identity();
    mat4 zero{};
    pL__v__PZ4mat4PZ4mat4(&flagged, &zero);
    // Subtracting or adding even a zero matrix drops the flag, although the elements are still
    // those of the identity. A flag of 0 therefore means "not known to be identity", not "not
    // identity".
    EXPECT_EQ(flagged.identity, 0);
    mat4 other = numbered(1);
    mI__v__PZ4mat4PZ4mat4(&other, &zero);
    EXPECT_EQ(other.identity, 0);

    // As floats these two differ by about 9.5e-7, just inside the tolerance; the next pair differs
    // by about 1e-5.
    EXPECT_TRUE(float_near(1.0f, 1.0f + 1e-6f, 1e-6f));
    EXPECT_FALSE(float_near(1.0f, 1.00001f, 1e-6f));
}

TEST(Matrix, ProductsFollowTheRowFormulaAndSkipIdentities) {
    mat4 a = numbered(1), b = numbered(-3);
    mat4* r = ml__PZ4mat4__PZ4mat4PZ4mat4(&a, &b);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float expected = 0;
            // Rows come from b and columns from a, so the call with (a, b) gives b times a.
            // Element 0 is -3*1 + -2*5 + -1*9 + 0*13 = -22.
            for (int k = 0; k < 4; ++k) expected += b.m[4 * i + k] * a.m[4 * k + j];
            EXPECT_FLOAT_EQ(r->m[4 * i + j], expected) << i << "," << j;
        }
    EXPECT_EQ(r->identity, 0);

    // With a flagged operand on either side, the product must equal the other operand.
    mat4 id = identity();
    mat4* copy_of_b = ml__PZ4mat4__PZ4mat4PZ4mat4(&id, &b);
    EXPECT_TRUE(mat4_equals(copy_of_b, &b));
    mat4* copy_of_a = ml__PZ4mat4__PZ4mat4PZ4mat4(&a, &id);
    EXPECT_TRUE(mat4_equals(copy_of_a, &a));

    // The in-place product has the same three paths: identity on the right, identity on the left,
    // and neither. The last must match r, so both operators use the same order.
    mat4 in_place = a;
    mL__v__PZ4mat4PZ4mat4(&in_place, &id);
    EXPECT_TRUE(mat4_equals(&in_place, &a));
    mat4 becomes_b = identity();
    mL__v__PZ4mat4PZ4mat4(&becomes_b, &b);
    EXPECT_TRUE(mat4_equals(&becomes_b, &b));
    mat4 full = a;
    mL__v__PZ4mat4PZ4mat4(&full, &b);
    EXPECT_TRUE(mat4_equals(&full, r));
}

TEST(Matrix, SumsNegationEqualityAndAssignment) {
    mat4 a = numbered(1), b = numbered(10);
    mat4* sum = pl__PZ4mat4__PZ4mat4PZ4mat4(&a, &b);
    mat4* difference = mi__PZ4mat4__PZ4mat4PZ4mat4(&b, &a);
    mat4* negated = ng__PZ4mat4__PZ4mat4(&a);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(sum->m[k], a.m[k] + b.m[k]);
        // (10 + k) - (1 + k) is 9 for every k.
        EXPECT_EQ(difference->m[k], 9);
        EXPECT_EQ(negated->m[k], -a.m[k]);  // unary minus negates every element
    }
    mat4 id = identity();
    mat4* negated_identity = ng__PZ4mat4__PZ4mat4(&id);
    // If negation kept the flag, later products would treat the negated matrix as the identity and
    // skip it.
    EXPECT_EQ(negated_identity->identity, 0);
    EXPECT_EQ(negated_identity->m[0], -1);

    EXPECT_TRUE(eq__b__PZ4mat4PZ4mat4(&a, &a));
    EXPECT_TRUE(ne__b__PZ4mat4PZ4mat4(&a, &b));
    mat4 flagged_a = identity(), flagged_b = identity();
    // Two flagged matrices compare equal without a look at their elements, so code that writes
    // elements directly must also clear the flag.
    flagged_b.m[3] = 99;  // flags win over elements
    EXPECT_TRUE(eq__b__PZ4mat4PZ4mat4(&flagged_a, &flagged_b));

    mat4 target = numbered(0);
    aS__v__PZ4mat4PZ4mat4(&target, &id);
    EXPECT_EQ(target.identity, 1);
    // Assigning a matrix to itself and assigning through a null target only have to return without
    // harm.
    aS__v__PZ4mat4PZ4mat4(&target, &target);
    aS__v__PZ4mat4PZ4mat4(nullptr, &id);
    EXPECT_TRUE(nt__b__PZ4mat4(nullptr));
    EXPECT_FALSE(nt__b__PZ4mat4(&target));
}

TEST(Quaternion, ProductOrderOfTheTwoOperators) {
    float h = std::sqrt(0.5f);
    quat a{0, 0, h, h};  // 90° about z
    quat b{h, 0, 0, h};  // 90° about x
    quat* product = ml__PZ4quat__PZ4quatPZ4quat(&a, &b);
    ASSERT_NE(product, nullptr);
    // The two-operand form applies its arguments in reverse, the in-place form in the order
    // written. For these turns the results differ in the sign of y: -0.5 here and 0.5 in place.
    expect_quat_near(*product, hamilton(b, a));
    quat in_place = a;
    mL__v__PZ4quatPZ4quat(&in_place, &b);
    expect_quat_near(in_place, hamilton(a, b));
    EXPECT_FALSE(eq__b__PZ4quatPZ4quat(product, &in_place));  // the two orders differ here

    quat* sum = pl__PZ4quat__PZ4quatPZ4quat(&a, &b);
    quat* difference = mi__PZ4quat__PZ4quatPZ4quat(&a, &b);
    quat* negated = ng__PZ4quat__PZ4quat(&a);
    EXPECT_FLOAT_EQ(sum->w, 2 * h);
    EXPECT_FLOAT_EQ(difference->x, -h);
    EXPECT_FLOAT_EQ(negated->z, -h);
    quat inverse = a;
    // For a unit quaternion the inverse is the conjugate, so multiplying by it leads back to (0,
    // 0, 0, 1).
    inverse__v__PZ4quat(&inverse);
    quat back = a;
    mL__v__PZ4quatPZ4quat(&back, &inverse);
    expect_quat_near(back, quat{0, 0, 0, 1});
    EXPECT_TRUE(nt__b__PZ4quat(nullptr));
}

TEST(Quaternion, EulerMatrixRoundTrip) {
    quat q{};
    vec3 angles{0, 0, kHalfPi};
    aS__v__PZ4quatPZ4vec3(&q, &angles);
    float h = std::sqrt(0.5f);
    expect_quat_near(q, quat{0, 0, h, h});

    mat4 m{};
    // The flag is set beforehand to show that writing a rotation clears it; left at 1, it would
    // hide the new elements.
    m.identity = 1;
    aS__v__PZ4mat4PZ4quat(&m, &q);
    EXPECT_EQ(m.identity, 0);
    EXPECT_NEAR(m.m[0], 0, 1e-6);
    EXPECT_NEAR(m.m[1], 1, 1e-6);  // x turns into y (row vectors)
    EXPECT_NEAR(m.m[4], -1, 1e-6);
    EXPECT_EQ(m.m[15], 1);

    // The trace method reads the upper 3×3 part as a column-vector rotation, the transpose of what
    // quat_to_mat4 writes: a matrix made from q gives back q's conjugate, in every branch.
    constexpr float kPi = 2 * kHalfPi;
    // A half turn about one axis has trace -1, which forces the choice by largest diagonal
    // element: about x, m0 is 1 while m5 and m10 are -1.
    vec3 turns[] = {{0.3f, -0.2f, 0.1f}, {kPi, 0, 0}, {0, kPi, 0}, {0, 0, kPi}};  // trace, then m0, m5, m10 largest
    for (const vec3& t : turns) {
        quat original{};
        aS__v__PZ4quatPZ4vec3(&original, &t);
        mat4 r{};
        quat_to_mat4(&original, &r);
        quat recovered{};
        aS__v__PZ4quatPZ4mat4(&recovered, &r);
        quat conjugate = original;
        inverse__v__PZ4quat(&conjugate);
        vec4 r4{recovered.x, recovered.y, recovered.z, recovered.w}, c4{conjugate.x, conjugate.y, conjugate.z, conjugate.w};
        // q and -q are the same rotation and the recovery may give either. A negative dot product
        // means opposite signs, so one is negated before the components are compared.
        if (dot_product__f__PZ4vec4PZ4vec4(&r4, &c4) < 0) recovered = *ng__PZ4quat__PZ4quat(&recovered);
        EXPECT_NEAR(recovered.x, conjugate.x, 1e-5) << t.x << " " << t.y << " " << t.z;
        EXPECT_NEAR(recovered.y, conjugate.y, 1e-5);
        EXPECT_NEAR(recovered.z, conjugate.z, 1e-5);
        EXPECT_NEAR(recovered.w, conjugate.w, 1e-5);
    }
}

TEST(Quaternion, SlerpTakesTheShortWay) {
    quat id{0, 0, 0, 1};
    float h = std::sqrt(0.5f);
    quat quarter{0, 0, h, h};
    quat half_way{};
    quat_slerp(&half_way, &id, &quarter, 0.5f);
    // Halfway to 90° is 45°, and a quaternion stores half the angle: 22.5°, which is kHalfPi / 4.
    EXPECT_NEAR(half_way.z, std::sin(kHalfPi / 4), 1e-6);
    EXPECT_NEAR(half_way.w, std::cos(kHalfPi / 4), 1e-6);
    quat opposite{0, 0, -h, -h};  // the same rotation with the other sign
    quat via_opposite{};
    // The dot product with the identity is -h. Without a sign flip the interpolation would take
    // the long way round and miss half_way.
    quat_slerp(&via_opposite, &id, &opposite, 0.5f);
    expect_quat_near(via_opposite, half_way);
    quat same{};
    // With equal ends the angle between them is 0, where the usual division by its sine would
    // break down.
    quat_slerp(&same, &id, &id, 0.25f);
    expect_quat_near(same, id);
}

TEST(Records, BoneCopyKeepsBothMatricesWithTheirFlags) {
    bone a{}, b{};
    a.base_matrix = identity();
    a.matrix = numbered(2);
    a.position = vec3{1, 2, 3};
    a.rotation_bezier_w_count = 4;
    aS__v__PZ4bonePZ4bone(&b, &a);
    EXPECT_EQ(b.base_matrix.identity, 1);
    EXPECT_EQ(b.matrix.identity, 0);
    // The last element of numbered(2) is 2 + 15 = 17.
    EXPECT_EQ(b.matrix.m[15], 17);
    EXPECT_EQ(b.position.z, 3);
    EXPECT_EQ(b.rotation_bezier_w_count, 4);

    quat_track key{};
    key.frame = 9;
    // This constructor resets the frame and makes the value the identity rotation, unlike the
    // vec3_track one below, which resets only the frame.
    C1__v__PZ10quat_track(&key);
    EXPECT_EQ(key.frame, 0);
    EXPECT_EQ(key.value.w, 1);
    vec3_track position{5, {1, 2, 3}};
    C1__v__PZ10vec3_track(&position);
    EXPECT_EQ(position.frame, 0);
    EXPECT_EQ(position.value.y, 2);  // the value is left alone
    vertex v{};
    v.color = 0xFFFFFFFFu;
    v.binormal.z = 7;
    // Construction clears the colour but leaves the binormal as it was, so it cannot be relied on
    // to zero the whole vertex.
    C1__v__PZ6vertex(&v);
    EXPECT_EQ(v.color, 0u);
    EXPECT_EQ(v.binormal.z, 7);
    bone_weight w{3, 0.5f, nullptr}, w2{};
    aS__v__PZ11bone_weightPZ11bone_weight(&w2, &w);
    EXPECT_EQ(w2.index, 3);
    EXPECT_EQ(w2.weight, 0.5f);
}

// mat4 arithmetic and the mat4 natives.
#include "support/geometry/matrix.h"

#include "support/core/gc.h"
#include "support/geometry/quat.h"

namespace {

using Extended = long double;

constexpr float kIdentityTolerance = 1e-6f;

mat4* new_matrix() { return static_cast<mat4*>(gc_alloc(sizeof(mat4), __FILE__, __LINE__)); }

// A new matrix r[k] = op (a[k], b[k]) with flag 0; null when allocation fails.
template <typename Op>
mat4* new_elementwise(const mat4* a, const mat4* b, Op op) {
    // The memory comes from the collector without a constructor, so all sixteen elements and the
    // flag are written here. Both operands must be non-null.
    mat4* r = new_matrix();
    if (!r) return nullptr;
    for (int k = 0; k < 16; ++k) r->m[k] = op(a->m[k], b->m[k]);
    // Cleared even if the result happens to be the identity; a later mat4_is_identity can find
    // that out and set it again.
    r->identity = 0;
    return r;
}

}  // namespace

bool float_near(float a, float b, float tolerance) {
    // Widening first keeps a + tolerance from being rounded to single precision. A NaN in either
    // value makes the comparison false.
    Extended x = a, y = b, t = tolerance;
    return y <= x + t && y >= x - t;
}

bool mat4_is_identity(mat4* m) {
    // Trusts the flag without looking at the elements, so code that changes an element must clear
    // it.
    if (m->identity) return true;
    for (int k = 0; k < 16; ++k) {
        float expected = (k % 5 == 0) ? 1.0f : 0.0f;  // elements 0, 5, 10, 15 are the diagonal
        if (!float_near(m->m[k], expected, kIdentityTolerance)) return false;
    }
    // The elements keep their small deviations: a diagonal of 1.0000005 passes, and products then
    // treat the matrix as the exact identity.
    m->identity = 1;
    return true;
}

// One body behind the sixteen element setters.
static void element_written(mat4* a) {
    if (a) a->identity = 0;
}

mat4* mat4_product(mat4* a, mat4* out, mat4* b) {
    // Testing a first means that two identity factors yield a copy of b.
    if (mat4_is_identity(a)) {
        if (out != b) *out = *b;
        return out;
    }
    if (mat4_is_identity(b)) {
        if (out != a) *out = *a;
        return out;
    }
    // Built in a local because out may be a or b; writing straight to out would overwrite elements
    // that later sums still read.
    mat4 r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            Extended sum = 0;
            // For i = 0, j = 1 this is b0·a1 + b1·a5 + b2·a9 + b3·a13: row i of b times column j
            // of a, so swapping the arguments changes the result. The sum is rounded to single
            // precision once, when stored.
            for (int k = 0; k < 4; ++k) sum += Extended(b->m[4 * i + k]) * a->m[4 * k + j];
            r.m[4 * i + j] = static_cast<float>(sum);
        }
    }
    r.identity = 0;
    *out = r;
    return out;
}

void mat4_multiply(mat4* a, mat4* b) { mat4_product(a, a, b); }

bool mat4_equals(const mat4* a, const mat4* b) {
    // Two flagged matrices count as equal even if their elements differ within the identity
    // tolerance. Otherwise the comparison is exact, and a NaN element makes a matrix unequal even
    // to itself.
    if (a->identity && b->identity) return true;
    for (int k = 0; k < 16; ++k)
        if (a->m[k] != b->m[k]) return false;
    return true;
}

// Callers deal with the identity flag themselves, as the += native below does right after the
// call.
void mat4_add_in_place(mat4* a, const mat4* b) {
    for (int k = 0; k < 16; ++k) a->m[k] += b->m[k];
}

extern "C" {

string* typeof__PZ6string__PZ4mat4(const mat4*) { return string_from_utf8("mat4"); }

mat4* to__Z4mat4__f(mat4* result, float x) {
    for (float& element : result->m) element = x;
    result->identity = 0;
    return result;
}

bool eq__b__PZ4mat4PZ4mat4(const mat4* a, const mat4* b) { return mat4_equals(a, b); }

bool ne__b__PZ4mat4PZ4mat4(const mat4* a, const mat4* b) { return !mat4_equals(a, b); }

void aS__v__PZ4mat4PZ4mat4(mat4* a, const mat4* b) {
    // The structure copy carries the flag along, so a known identity stays known.
    if (a && b && a != b) *a = *b;
}

void aS__v__PZ4mat4PZ4quat(mat4* a, const quat* b) {
    if (a && b) quat_to_mat4(b, a);
}

mat4* pl__PZ4mat4__PZ4mat4PZ4mat4(const mat4* a, const mat4* b) {
    return new_elementwise(a, b, [](float x, float y) { return x + y; });
}

mat4* mi__PZ4mat4__PZ4mat4PZ4mat4(const mat4* a, const mat4* b) {
    return new_elementwise(a, b, [](float x, float y) { return x - y; });
}

void pL__v__PZ4mat4PZ4mat4(mat4* a, const mat4* b) {
    mat4_add_in_place(a, b);
    a->identity = 0;
}

void mI__v__PZ4mat4PZ4mat4(mat4* a, const mat4* b) {
    for (int k = 0; k < 16; ++k) a->m[k] -= b->m[k];
    a->identity = 0;
}

mat4* ml__PZ4mat4__PZ4mat4PZ4mat4(mat4* a, mat4* b) {
    mat4* r = new_matrix();
    // The new matrix is neither operand, so the identity shortcuts in mat4_product copy into it.
    // It must be checked first, because the product is written through it.
    return r ? mat4_product(a, r, b) : nullptr;
}

void mL__v__PZ4mat4PZ4mat4(mat4* a, mat4* b) { mat4_multiply(a, b); }

mat4* ng__PZ4mat4__PZ4mat4(const mat4* a) {
    // The operand is passed twice to fit the two-operand helper, and the second value is ignored.
    // A zero element becomes -0.0, which still compares equal to 0.
    return new_elementwise(a, a, [](float x, float) { return -x; });
}

// Tests the pointer only; a matrix full of zeros still gives false.
bool nt__b__PZ4mat4(const mat4* a) { return a == nullptr; }

// The setters receive no value and only drop the flag, which covers the whole matrix, so the
// element's index makes no difference. Writing back the same value costs just one rescan in
// mat4_is_identity.
void on_set_m0__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m1__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m2__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m3__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m4__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m5__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m6__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m7__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m8__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m9__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m10__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m11__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m12__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m13__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m14__v__PZ4mat4(mat4* a) { element_written(a); }
void on_set_m15__v__PZ4mat4(mat4* a) { element_written(a); }

}  // extern "C"

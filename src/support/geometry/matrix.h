// Matrix helpers and the natives of the script type `mat4`.
//
// A mat4 is sixteen real32 in row order plus a known-identity flag (vector_types.h). The flag is a
// cache: set only while the matrix is known to be the identity, cleared by every operation that
// writes elements other than a copy. Products skip an identity factor. Natives take operands by
// address; new values come from the collector (null when allocation fails).
#pragma once

#include "support/values/string_utils.h"
#include "support/geometry/vector_types.h"

// True when b ≤ a + tolerance and b ≥ a − tolerance, computed in extended precision.
bool float_near(float a, float b, float tolerance);
// True at once when the flag is set; otherwise true when the diagonal lies within 1e-6 of 1 and every
// other element within 1e-6 of 0, which then sets the flag of m.
bool mat4_is_identity(mat4* m);
// out = the product with out[4i + j] = Σₖ b[4i + k] × a[4k + j]: a copy of b (flag included) when a
// is the identity, else a copy of a when b is; otherwise computed with flag 0. out may be a or b.
mat4* mat4_product(mat4* a, mat4* out, mat4* b);
// a = mat4_product (a, b): unchanged when b is the identity.
void mat4_multiply(mat4* a, mat4* b);
// True when both are flagged identity, else when all sixteen elements are equal.
bool mat4_equals(const mat4* a, const mat4* b);
// a[k] += b[k] for the sixteen elements; the flag is left as it is.
void mat4_add_in_place(mat4* a, const mat4* b);

extern "C" {
// "mat4".
string* typeof__PZ6string__PZ4mat4(const mat4* a);
// By-value result through the hidden pointer: all sixteen elements x, flag 0. Returns result.
mat4* to__Z4mat4__f(mat4* result, float x);
// mat4_equals / its negation.
bool eq__b__PZ4mat4PZ4mat4(const mat4* a, const mat4* b);
bool ne__b__PZ4mat4PZ4mat4(const mat4* a, const mat4* b);
// a = b, elements and flag; assigning a matrix to itself does nothing. Null operands do nothing.
void aS__v__PZ4mat4PZ4mat4(mat4* a, const mat4* b);
// a = the rotation matrix of the quaternion, flag 0. Null operands do nothing.
void aS__v__PZ4mat4PZ4quat(mat4* a, const quat* b);
// New matrices a + b and a − b element by element, flag 0.
mat4* pl__PZ4mat4__PZ4mat4PZ4mat4(const mat4* a, const mat4* b);
mat4* mi__PZ4mat4__PZ4mat4PZ4mat4(const mat4* a, const mat4* b);
// a += b, a −= b element by element; both clear a's flag.
void pL__v__PZ4mat4PZ4mat4(mat4* a, const mat4* b);
void mI__v__PZ4mat4PZ4mat4(mat4* a, const mat4* b);
// New mat4_product (a, b) / a = mat4_product (a, b). The identity tests may set the operands' flags.
mat4* ml__PZ4mat4__PZ4mat4PZ4mat4(mat4* a, mat4* b);
void mL__v__PZ4mat4PZ4mat4(mat4* a, mat4* b);
// New matrix with every element negated, flag 0.
mat4* ng__PZ4mat4__PZ4mat4(const mat4* a);
// True when a is null.
bool nt__b__PZ4mat4(const mat4* a);
// Setters of the elements m0 to m15: a script wrote one element, so the matrix is no longer known
// to be the identity (flag 0). Null does nothing.
void on_set_m0__v__PZ4mat4(mat4* a);
void on_set_m1__v__PZ4mat4(mat4* a);
void on_set_m2__v__PZ4mat4(mat4* a);
void on_set_m3__v__PZ4mat4(mat4* a);
void on_set_m4__v__PZ4mat4(mat4* a);
void on_set_m5__v__PZ4mat4(mat4* a);
void on_set_m6__v__PZ4mat4(mat4* a);
void on_set_m7__v__PZ4mat4(mat4* a);
void on_set_m8__v__PZ4mat4(mat4* a);
void on_set_m9__v__PZ4mat4(mat4* a);
void on_set_m10__v__PZ4mat4(mat4* a);
void on_set_m11__v__PZ4mat4(mat4* a);
void on_set_m12__v__PZ4mat4(mat4* a);
void on_set_m13__v__PZ4mat4(mat4* a);
void on_set_m14__v__PZ4mat4(mat4* a);
void on_set_m15__v__PZ4mat4(mat4* a);
}

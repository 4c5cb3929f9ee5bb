// The natives of the vector types vec2, vec3 and vec4.
//
// Values reach the natives by address. An operator that yields a new value allocates it from the
// collector and returns its address (null when allocation fails); in-place operators change their
// left operand. Arguments other than the operand of ! must not be null. Components are real32;
// sums of products run in extended precision and every stored component is rounded to real32.
#pragma once

#include <cstdint>

#include "support/values/string_utils.h"
#include "support/geometry/vector_types.h"

// In place: s = x² + y² + z² rounded to real32; unchanged when s is 0, else every component times
// 1/√s (rounded to real32).
void vec3_normalize(vec3* v);

// The natives of one vector type V with mangled code Z4vecN, for N = 2, 3, 4:
//   typeof__PZ6string__PZ4vecN(a)            "vecN"
//   to__PZ4vecN__f(x)                         new vector with every component x
//   pl/mi/ml/dv__PZ4vecN__PZ4vecNPZ4vecN(a,b) new vector a op b, component by component (IEEE division)
//   pL/mI/mL/dV__v__PZ4vecNPZ4vecN(a,b)       a op= b
//   ng__PZ4vecN__PZ4vecN(a)                   new vector -a
//   eq/ne__b__PZ4vecNPZ4vecN(a,b)             every component equal / not eq
//   lt/le/gt/ge__b__PZ4vecNPZ4vecN(a,b)       the relation holds for every component (not an order)
//   nt__b__PZ4vecN(a)                         true when a is null
//   aS__v__PZ4vecNPZ4vecN(a,b)                a = b
//   dot_product__f__PZ4vecNPZ4vecN(a,b)       Σ aᵢbᵢ
//   distance__f__, distance_squared__f__      √Σdᵢ², Σdᵢ² with dᵢ = aᵢ - bᵢ rounded to real32
//   length__f__PZ4vecN(a)                     √Σaᵢ²
//   normalize__v__PZ4vecN(a)                  in place, as vec3_normalize
#define QUOREL_DECLARE_VECTOR_NATIVES(V)                                   \
    string* typeof__PZ6string__PZ4##V(const V* a);                         \
    V* to__PZ4##V##__f(float x);                                           \
    V* pl__PZ4##V##__PZ4##V##PZ4##V(const V* a, const V* b);               \
    V* mi__PZ4##V##__PZ4##V##PZ4##V(const V* a, const V* b);               \
    V* ml__PZ4##V##__PZ4##V##PZ4##V(const V* a, const V* b);               \
    V* dv__PZ4##V##__PZ4##V##PZ4##V(const V* a, const V* b);               \
    void pL__v__PZ4##V##PZ4##V(V* a, const V* b);                          \
    void mI__v__PZ4##V##PZ4##V(V* a, const V* b);                          \
    void mL__v__PZ4##V##PZ4##V(V* a, const V* b);                          \
    void dV__v__PZ4##V##PZ4##V(V* a, const V* b);                          \
    V* ng__PZ4##V##__PZ4##V(const V* a);                                   \
    bool eq__b__PZ4##V##PZ4##V(const V* a, const V* b);                    \
    bool ne__b__PZ4##V##PZ4##V(const V* a, const V* b);                    \
    bool lt__b__PZ4##V##PZ4##V(const V* a, const V* b);                    \
    bool le__b__PZ4##V##PZ4##V(const V* a, const V* b);                    \
    bool gt__b__PZ4##V##PZ4##V(const V* a, const V* b);                    \
    bool ge__b__PZ4##V##PZ4##V(const V* a, const V* b);                    \
    bool nt__b__PZ4##V(const V* a);                                        \
    void aS__v__PZ4##V##PZ4##V(V* a, const V* b);                          \
    float dot_product__f__PZ4##V##PZ4##V(const V* a, const V* b);          \
    float distance__f__PZ4##V##PZ4##V(const V* a, const V* b);             \
    float distance_squared__f__PZ4##V##PZ4##V(const V* a, const V* b);     \
    float length__f__PZ4##V(const V* a);                                   \
    void normalize__v__PZ4##V(V* a);

extern "C" {
QUOREL_DECLARE_VECTOR_NATIVES(vec2)
QUOREL_DECLARE_VECTOR_NATIVES(vec3)
QUOREL_DECLARE_VECTOR_NATIVES(vec4)

// Assignment from another size: the leading components both share are copied, components the source
// lacks become 0.
void aS__v__PZ4vec2PZ4vec3(vec2* a, const vec3* b);
void aS__v__PZ4vec2PZ4vec4(vec2* a, const vec4* b);
void aS__v__PZ4vec3PZ4vec2(vec3* a, const vec2* b);
void aS__v__PZ4vec3PZ4vec4(vec3* a, const vec4* b);
void aS__v__PZ4vec4PZ4vec2(vec4* a, const vec2* b);
void aS__v__PZ4vec4PZ4vec3(vec4* a, const vec3* b);

// New (a.y b.z − a.z b.y, a.z b.x − a.x b.z, a.x b.y − a.y b.x).
vec3* cross_product__PZ4vec3__PZ4vec3PZ4vec3(const vec3* a, const vec3* b);
}

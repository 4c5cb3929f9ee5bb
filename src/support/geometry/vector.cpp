// The vector natives, written once over the component count and exported for vec2, vec3 and vec4.
#include "support/geometry/vector.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "support/core/gc.h"

namespace {

using Extended = long double;

// The count comes from the record's size, so V may hold nothing but floats. A flag or padding
// would be counted as a further component; the static_asserts beside the records rule that out for
// the vector types.
template <typename V>
constexpr size_t kComponents = sizeof(V) / sizeof(float);

template <typename V>
using Components = std::array<float, kComponents<V>>;

// Copying into an array lets the code below loop over components without indexing past the member
// x, and gives it values that later writes to the record cannot change.
template <typename V>
Components<V> load(const V* v) {
    Components<V> c;
    std::memcpy(c.data(), v, sizeof(V));
    return c;
}

template <typename V>
void store(V* v, const Components<V>& c) {
    std::memcpy(v, c.data(), sizeof(V));
}

// A new collected vector holding c; null when allocation fails.
template <typename V>
V* new_vector(const Components<V>& c) {
    // The file and line passed on are those of this helper, so allocations from all the vector
    // operators carry the same position.
    auto* v = static_cast<V*>(gc_alloc(sizeof(V), __FILE__, __LINE__));
    if (v) store(v, c);
    return v;
}

// Both operands are loaded before anything is stored, so the in-place operators also work when a
// and b are the same record: v -= v gives 0 in every component.
template <typename V, typename Op>
Components<V> combine(const V* a, const V* b, Op op) {
    Components<V> x = load(a), y = load(b);
    for (size_t i = 0; i < x.size(); ++i) x[i] = op(x[i], y[i]);
    return x;
}

// Stops at the first component that fails. (1, 5) against (2, 3) is neither less nor
// greater-or-equal, so one relation being false does not imply its opposite. A NaN component makes
// each of the relations used here false.
template <typename V, typename Relation>
bool holds_for_all(const V* a, const V* b, Relation relation) {
    Components<V> x = load(a), y = load(b);
    for (size_t i = 0; i < x.size(); ++i)
        if (!relation(x[i], y[i])) return false;
    return true;
}

template <typename V>
Extended sum_of_squared_differences(const V* a, const V* b) {
    Components<V> x = load(a), y = load(b);
    Extended sum = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        // The difference is rounded to float first and only its square is widened, so distances
        // reflect float subtraction. Between (0, 0) and (3, 4) the sum is 9 + 16 = 25.
        float d = x[i] - y[i];
        sum += Extended(d) * d;
    }
    return sum;
}

// Returns the extended sum so that the caller chooses when to round. The length native takes the
// root first: for (3e20, 4e20) the sum 2.5e41 is beyond float range, but the length 5e20 fits.
template <typename V>
Extended sum_of_products(const V* a, const V* b) {
    Components<V> x = load(a), y = load(b);
    Extended sum = 0;
    for (size_t i = 0; i < x.size(); ++i) sum += Extended(x[i]) * y[i];
    return sum;
}

template <typename V>
void normalize(V* v) {
    Components<V> c = load(v);
    float s = static_cast<float>(sum_of_products(v, v));
    // This avoids dividing by zero. It also leaves very short vectors as they are, because s has
    // already been rounded to float: (1e-30, 0, 0) has a squared length of 1e-60, which rounds to
    // 0.
    if (s == 0) return;
    // One factor is computed and applied to every component: (3, 4) gives s = 25 and k = 0.2,
    // hence (0.6, 0.8) up to rounding.
    float k = static_cast<float>(1 / std::sqrt(Extended(s)));
    for (float& x : c) x = static_cast<float>(Extended(x) * k);
    store(v, c);
}

// Copies the leading components both records share; the rest of the target becomes 0.
template <typename To, typename From>
void assign_resized(To* a, const From* b) {
    // The braces zero the array, and that is what fills the components the source lacks.
    Components<To> out{};
    Components<From> in = load(b);
    // Both bounds are needed, since the source may be the longer or the shorter of the two.
    for (size_t i = 0; i < out.size() && i < in.size(); ++i) out[i] = in[i];
    store(a, out);
}

constexpr auto kAdd = [](float x, float y) { return x + y; };
constexpr auto kSubtract = [](float x, float y) { return x - y; };
constexpr auto kMultiply = [](float x, float y) { return x * y; };
// Zero divisors are not tested: 1 / 0 yields infinity and 0 / 0 yields NaN, each in its own
// component, while the others are unaffected.
constexpr auto kDivide = [](float x, float y) { return x / y; };

}  // namespace

// Gives C++ callers the same template that the exported vec3 normalisation uses, so the two cannot
// drift apart.
void vec3_normalize(vec3* v) { normalize(v); }

// V is pasted into names and also used as a type. The 4 in Z4 is the length of the type name, so
// only four-letter names give a correct code. The != native negates ==, which makes it true when a
// component is NaN. The ! native tests the address alone, so a vector of zeros is not "null".
#define QUOREL_DEFINE_VECTOR_NATIVES(V)                                                                      \
    string* typeof__PZ6string__PZ4##V(const V*) { return string_from_utf8(#V); }                            \
    V* to__PZ4##V##__f(float x) {                                                                           \
        Components<V> c;                                                                                    \
        c.fill(x);                                                                                          \
        return new_vector<V>(c);                                                                            \
    }                                                                                                       \
    V* pl__PZ4##V##__PZ4##V##PZ4##V(const V* a, const V* b) { return new_vector<V>(combine(a, b, kAdd)); }   \
    V* mi__PZ4##V##__PZ4##V##PZ4##V(const V* a, const V* b) {                                               \
        return new_vector<V>(combine(a, b, kSubtract));                                                     \
    }                                                                                                       \
    V* ml__PZ4##V##__PZ4##V##PZ4##V(const V* a, const V* b) {                                               \
        return new_vector<V>(combine(a, b, kMultiply));                                                     \
    }                                                                                                       \
    V* dv__PZ4##V##__PZ4##V##PZ4##V(const V* a, const V* b) { return new_vector<V>(combine(a, b, kDivide)); } \
    void pL__v__PZ4##V##PZ4##V(V* a, const V* b) { store(a, combine(a, b, kAdd)); }                         \
    void mI__v__PZ4##V##PZ4##V(V* a, const V* b) { store(a, combine(a, b, kSubtract)); }                    \
    void mL__v__PZ4##V##PZ4##V(V* a, const V* b) { store(a, combine(a, b, kMultiply)); }                    \
    void dV__v__PZ4##V##PZ4##V(V* a, const V* b) { store(a, combine(a, b, kDivide)); }                      \
    V* ng__PZ4##V##__PZ4##V(const V* a) {                                                                   \
        Components<V> c = load(a);                                                                          \
        for (float& x : c) x = -x;                                                                          \
        return new_vector<V>(c);                                                                            \
    }                                                                                                       \
    bool eq__b__PZ4##V##PZ4##V(const V* a, const V* b) { return holds_for_all(a, b, std::equal_to<float>()); } \
    bool ne__b__PZ4##V##PZ4##V(const V* a, const V* b) { return !eq__b__PZ4##V##PZ4##V(a, b); }            \
    bool lt__b__PZ4##V##PZ4##V(const V* a, const V* b) { return holds_for_all(a, b, std::less<float>()); }  \
    bool le__b__PZ4##V##PZ4##V(const V* a, const V* b) {                                                    \
        return holds_for_all(a, b, std::less_equal<float>());                                               \
    }                                                                                                       \
    bool gt__b__PZ4##V##PZ4##V(const V* a, const V* b) { return holds_for_all(a, b, std::greater<float>()); } \
    bool ge__b__PZ4##V##PZ4##V(const V* a, const V* b) {                                                    \
        return holds_for_all(a, b, std::greater_equal<float>());                                            \
    }                                                                                                       \
    bool nt__b__PZ4##V(const V* a) { return a == nullptr; }                                                 \
    void aS__v__PZ4##V##PZ4##V(V* a, const V* b) { std::memmove(a, b, sizeof(V)); }                         \
    float dot_product__f__PZ4##V##PZ4##V(const V* a, const V* b) {                                          \
        return static_cast<float>(sum_of_products(a, b));                                                   \
    }                                                                                                       \
    float distance__f__PZ4##V##PZ4##V(const V* a, const V* b) {                                             \
        return static_cast<float>(std::sqrt(sum_of_squared_differences(a, b)));                             \
    }                                                                                                       \
    float distance_squared__f__PZ4##V##PZ4##V(const V* a, const V* b) {                                     \
        return static_cast<float>(sum_of_squared_differences(a, b));                                        \
    }                                                                                                       \
    float length__f__PZ4##V(const V* a) { return static_cast<float>(std::sqrt(sum_of_products(a, a))); }    \
    void normalize__v__PZ4##V(V* a) { normalize(a); }

extern "C" {

// The expansions sit inside extern "C", where functions cannot be overloaded, so each name has to
// spell out its operand types. A native added to the macro appears for all three sizes and needs a
// matching line in the header's declaring macro.
QUOREL_DEFINE_VECTOR_NATIVES(vec2)
QUOREL_DEFINE_VECTOR_NATIVES(vec3)
QUOREL_DEFINE_VECTOR_NATIVES(vec4)

void aS__v__PZ4vec2PZ4vec3(vec2* a, const vec3* b) { assign_resized(a, b); }
// vec2 from vec4 copies the same two leading components.
void aS__v__PZ4vec2PZ4vec4(vec2* a, const vec4* b) { assign_resized(a, b); }
void aS__v__PZ4vec3PZ4vec2(vec3* a, const vec2* b) { assign_resized(a, b); }
// w is dropped without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6).
void aS__v__PZ4vec3PZ4vec4(vec3* a, const vec4* b) { assign_resized(a, b); }
// (1, 2) becomes (1, 2, 0, 0). Here and in the vec3 case below w ends up 0, not 1, so code that
// wants a point with w = 1 has to set it afterwards.
void aS__v__PZ4vec4PZ4vec2(vec4* a, const vec2* b) { assign_resized(a, b); }
void aS__v__PZ4vec4PZ4vec3(vec4* a, const vec3* b) { assign_resized(a, b); }

// The order of the operands matters: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), and swapping them
// gives (0, 0, -1). Parallel operands or a zero operand give a zero vector, and the result is not
// normalised.
vec3* cross_product__PZ4vec3__PZ4vec3PZ4vec3(const vec3* a, const vec3* b) {
    Components<vec3> c = {
        static_cast<float>(Extended(a->y) * b->z - Extended(a->z) * b->y),
        static_cast<float>(Extended(a->z) * b->x - Extended(a->x) * b->z),
        static_cast<float>(Extended(a->x) * b->y - Extended(a->y) * b->x),
    };
    return new_vector<vec3>(c);
}

}  // extern "C"

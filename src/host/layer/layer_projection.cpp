/*
 * Fills projection matrices from the edges of a view volume, clearing the output first so that
 * only the non-zero elements need writing. Opposite edges must differ, since their differences are
 * divisors.
 */
#include "host/layer/layer_projection.h"

#include <cstring>

namespace {

void clear(mat4* out) {
    std::memset(out->m, 0, sizeof out->m);
    out->identity = 0;
}

}  // namespace

void projection_orthographic(mat4* out, float l, float r, float b, float t, float n, float f) {
    clear(out);
    out->m[0] = 2 / (r - l);
    out->m[5] = 2 / (t - b);
    out->m[10] = 1 / (n - f);
    out->m[12] = (l + r) / (l - r);
    out->m[13] = (t + b) / (b - t);
    // With m[10], maps z = -n to 0 and z = -f to 1.
    out->m[14] = n / (n - f);
    out->m[15] = 1;
}

void projection_frustum(mat4* out, float l, float r, float b, float t, float n, float f) {
    clear(out);
    out->m[0] = 2 * n / (r - l);
    out->m[5] = 2 * n / (t - b);
    out->m[8] = (r + l) / (r - l);
    out->m[9] = (t + b) / (t - b);
    out->m[10] = (n + f) / (n - f);
    out->m[11] = -1;
    out->m[14] = 2 * n * f / (n - f);
}

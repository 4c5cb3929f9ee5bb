// Perlin-style noise fields: tiling value noise and non-tiling gradient noise.
#include "support/images/perlin_noise.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "support/core/error_log.h"
#include "support/geometry/vector.h"
#include "support/values/math_natives.h"

namespace {

constexpr float kPi = 3.1415927f;

// --- value noise ---

// Raw lattice noise at row u, column v with the period: both wrapped into 0..period-1, then hashed
// in 32-bit wrapping arithmetic to a value in -1..1.
float raw_noise(int64_t u, int64_t v, int32_t period) {
    if (period <= 0) return 0;
    if (v < 0) v += period;
    if (u < 0) u += period;
    v %= period;
    u %= period;
    if (v < 0 || v > period || u < 0 || u > period) log_printf(LOG_INFO, "out of bounds");
    uint32_t n = static_cast<uint32_t>(v) + static_cast<uint32_t>(u) * 1000u;
    n = (n << 13) ^ n;
    uint32_t hashed = (n * (n * n * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
    return static_cast<float>(1.0 - hashed / 1073741824.0);
}

// Raw noise smoothed with its eight neighbours (weights 1/4, 1/8 for the sides, 1/16 for corners).
float smoothed_noise(int64_t u, int64_t v, int32_t period) {
    float centre = raw_noise(u, v, period) / 4;
    float sides = (raw_noise(u - 1, v, period) + raw_noise(u + 1, v, period) + raw_noise(u, v - 1, period) +
                   raw_noise(u, v + 1, period)) / 8;
    float corners = (raw_noise(u - 1, v - 1, period) + raw_noise(u - 1, v + 1, period) +
                     raw_noise(u + 1, v - 1, period) + raw_noise(u + 1, v + 1, period)) / 16;
    return centre + sides + corners;
}

// The integer part of a non-negative coordinate, 0 for one that is not finite or too large to hold.
int64_t lattice_index(float value) {
    if (!(std::fabs(value) < 4.0e18f)) return 0;
    return static_cast<int64_t>(value);
}

// a^k by repeated squaring in single precision.
float power_by_squaring(float a, int32_t k) {
    float result = 1, base = a;
    for (; k > 0; k >>= 1) {
        if (k & 1) result *= base;
        base *= base;
    }
    return result;
}

// --- gradient noise ---

constexpr int kTableSize = 256;
constexpr int kTableMask = 255;
constexpr float kOffset = 4096;

// The permutation and gradient tables, shared by the process and rebuilt by each non-tiling call;
// entries 256..513 repeat entries 0..257.
int g_permutation[kTableSize * 2 + 2];
vec3 g_gradients[kTableSize * 2 + 2];

void build_gradient_tables() {
    for (int i = 0; i < kTableSize; ++i) {
        g_permutation[i] = i;
        float* parts[3] = {&g_gradients[i].x, &g_gradients[i].y, &g_gradients[i].z};
        for (float* part : parts) *part = static_cast<float>(random_next() % 512 - 256) / 256;
        vec3_normalize(&g_gradients[i]);
    }
    for (int i = kTableSize - 1; i > 0; --i) std::swap(g_permutation[i], g_permutation[random_next() % kTableSize]);
    for (int i = 0; i < kTableSize + 2; ++i) {
        g_permutation[kTableSize + i] = g_permutation[i];
        g_gradients[kTableSize + i] = g_gradients[i];
    }
}

// One axis of a gradient-noise lookup: the two lattice indexes, the offsets from them and the fade.
struct Axis {
    int b0, b1;
    float r0, r1, fade;
};

Axis axis(float c) {
    float t = c + kOffset;
    int64_t whole = lattice_index(t);
    Axis a;
    a.b0 = static_cast<int>(whole & kTableMask);
    a.b1 = (a.b0 + 1) & kTableMask;
    a.r0 = t - static_cast<float>(whole);
    a.r1 = a.r0 - 1;
    a.fade = a.r0 * a.r0 * (3 - 2 * a.r0);
    return a;
}

float dot_gradient(int index, float rx, float ry, float rz) {
    const vec3& g = g_gradients[index];
    return rx * g.x + ry * g.y + rz * g.z;
}

float lerp(float t, float a, float b) { return a + t * (b - a); }

// Three-dimensional gradient noise over the current tables.
float gradient_noise(float x, float y, float z) {
    Axis ax = axis(x), ay = axis(y), az = axis(z);
    int i = g_permutation[ax.b0];
    int j = g_permutation[ax.b1];
    int b00 = g_permutation[i + ay.b0];
    int b10 = g_permutation[j + ay.b0];
    int b01 = g_permutation[i + ay.b1];
    int b11 = g_permutation[j + ay.b1];
    float near_face[2], far_face[2];
    int corners[2][2] = {{b00, b10}, {b01, b11}};
    float ry[2] = {ay.r0, ay.r1};
    for (int row = 0; row < 2; ++row) {
        near_face[row] = lerp(ax.fade, dot_gradient(corners[row][0] + az.b0, ax.r0, ry[row], az.r0),
                              dot_gradient(corners[row][1] + az.b0, ax.r1, ry[row], az.r0));
        far_face[row] = lerp(ax.fade, dot_gradient(corners[row][0] + az.b1, ax.r0, ry[row], az.r1),
                             dot_gradient(corners[row][1] + az.b1, ax.r1, ry[row], az.r1));
    }
    float c = lerp(ay.fade, near_face[0], near_face[1]);
    float d = lerp(ay.fade, far_face[0], far_face[1]);
    return lerp(az.fade, c, d);
}

// --- fields ---

// The seamless value-noise field of w x h values, row by row.
void value_noise_field(std::vector<float>& field, int32_t w, int32_t h, float a, int32_t octaves) {
    float ox = static_cast<float>(static_cast<int32_t>(random_next() / 32767.0 * w));
    float oy = static_cast<float>(static_cast<int32_t>(random_next() / 32767.0 * h));
    for (int32_t i = 0; i < h; ++i)
        for (int32_t j = 0; j < w; ++j) {
            float x = static_cast<float>(j) / static_cast<float>(w) + ox;
            float y = static_cast<float>(i) / static_cast<float>(h) + oy;
            float value = 0;
            for (int32_t k = 0; k < octaves; ++k) {
                float scale = static_cast<float>(int64_t{1} << k);
                value += perlin_value_noise(scale * x, scale * y, static_cast<int32_t>(int64_t{1} << k)) /
                         power_by_squaring(a, k);
            }
            field[static_cast<size_t>(i) * w + j] = value;
        }
}

// The gradient-noise field of w x h values, row by row, with octave weights (f_k)^-a, f_0 = 1 and
// f_k = b f_(k-1), the coordinates multiplied by b after each octave.
void gradient_noise_field(std::vector<float>& field, int32_t w, int32_t h, float a, float b, int32_t octaves) {
    build_gradient_tables();
    float weights[kPerlinGradientOctaves];
    float frequency = 1;
    for (int32_t k = 0; k < octaves; ++k) {
        weights[k] = std::pow(frequency, -a);  // a frequency of 0 gives infinity: no range, all 0
        frequency *= b;
    }
    for (int32_t i = 0; i < h; ++i)
        for (int32_t j = 0; j < w; ++j) {
            float x = static_cast<float>(j) / 129 + 1, y = static_cast<float>(i) / 129 + 1, z = 0.5f;
            float value = 0;
            for (int32_t k = 0; k < octaves; ++k) {
                value += weights[k] * gradient_noise(x, y, z);
                x *= b;
                y *= b;
                z *= b;
            }
            field[static_cast<size_t>(i) * w + j] = value;
        }
}

}  // namespace

float perlin_value_noise(float x, float y, int32_t period) {
    int64_t row0 = lattice_index(y);
    int64_t col0 = lattice_index(x);
    float wx = (1 - std::cos((x - static_cast<float>(col0)) * kPi)) / 2;
    float wy = (1 - std::cos((y - static_cast<float>(row0)) * kPi)) / 2;
    float top = (1 - wx) * smoothed_noise(row0, col0, period) + wx * smoothed_noise(row0, col0 + 1, period);
    float bottom = (1 - wx) * smoothed_noise(row0 + 1, col0, period) + wx * smoothed_noise(row0 + 1, col0 + 1, period);
    return (1 - wy) * top + wy * bottom;
}

void image_perlin(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, float a, float b, int32_t octaves,
                  bool tile) {
    int32_t size = image.bytes_per_pixel;
    if ((size != 1 && size != 3 && size != 4) || !image.pixels) return;
    image.clip_rect(&x, &y, &w, &h);
    if (w <= 0 || h <= 0) return;
    if (!tile) log_printf(LOG_INFO, "Using non tiling perlin noise %f %f %i ", a, b, octaves);
    octaves = std::clamp(octaves, 0, tile ? kPerlinValueOctaves : kPerlinGradientOctaves);
    std::vector<float> field(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (tile) value_noise_field(field, w, h, a, octaves);
    else gradient_noise_field(field, w, h, a, b, octaves);
    float smallest = INFINITY, largest = -INFINITY;
    for (float value : field) {
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    float scale = 1 / (largest - smallest);
    int32_t bytes = size == 1 ? 1 : 3;
    const float* value = field.data();
    for (int32_t r = y; r < y + h; ++r) {
        uint8_t* pixel = image.pixels + (static_cast<size_t>(r) * image.width + x) * size;
        for (int32_t c = 0; c < w; ++c, pixel += size, ++value) {
            float normalised = (*value - smallest) * scale;
            // No range (one value everywhere) or values that are not finite: nothing to stretch.
            if (!(std::isfinite(scale) && normalised >= 0)) normalised = 0;
            uint8_t byte = static_cast<uint8_t>(std::min(normalised * 255, 255.0f));
            for (int32_t k = 0; k < bytes; ++k) pixel[k] = byte;
        }
    }
    image.mark_dirty(x, y, w, h);
}

// APT1 sample transforms (see the header for the invariants).
#include "support/images/apt1_transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

// Fills from the last step back, each about 0.8 of the one after it. Quality 50 gives b = 25 and,
// from steps[11] down, 25, 20, 16, 13, 11, 9, 7, 6, 5, 4, 3, 3. Adding 0.6666 before truncation
// holds a step of 1 at 1, so none reaches the 0 that a pass header may not contain.
void apt_quality_steps(int quality, int steps[12]) {
    int b = (100 - quality) / 2;
    if (b <= 0) {
        for (int i = 0; i < 12; ++i) steps[i] = 1;
        return;
    }
    // The slope grows with b: 25 gives 25, 39 gives 53, and 50 (quality 0) gives 105, which still
    // fits the header's byte.
    steps[11] = b <= 25 ? b : b <= 39 ? 2 * b - 25 : 5 * b - 145;
    for (int i = 10; i >= 0; --i) steps[i] = static_cast<int>(steps[i + 1] * 0.8 + 0.6666);
}

// Row (16384, -8192, 16384) has positives 32768 and negatives 8192, so its offset is 8192 * 128 /
// 32768 = 32. Both directions derive the offsets from the matrix instead of storing them, so a
// change here alters how existing streams decode.
void apt_colour_offsets(const int32_t matrix[9], int offsets[3]) {
    for (int k = 0; k < 3; ++k) {
        int64_t positive = 0, negative = 0;
        for (int j = 0; j < 3; ++j) {
            int64_t m = matrix[3 * k + j];
            if (m > 0) positive += m;
            else negative -= m;
        }
        if (positive == 0) positive = 1;
        offsets[k] = static_cast<int>(negative * 128 / positive);
    }
}

void apt_inverse_transform(const AptPassHeader& header, AptPlanes& planes, int width, int height) {
    if (header.transform == 1) {
        assert(planes.channels == 3);
        int offsets[3];
        apt_colour_offsets(header.matrix, offsets);
        // term[k][j][v] = 2 * m[3k + j] * (v - off_k)
        std::vector<int64_t> term(3 * 3 * 256);
        // Matrix rows are basis vectors, so summing over k multiplies by the transpose, which
        // inverts an orthonormal matrix. The factor 2 undoes the halving in apt_forward_colour.
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                for (int v = 0; v < 256; ++v)
                    term[(k * 3 + j) * 256 + v] = 2 * static_cast<int64_t>(header.matrix[3 * k + j]) * (v - offsets[k]);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                size_t i = planes.index(y, x);
                // The three samples are copied first, since the loop below overwrites them in
                // place and each output needs all of them.
                int coded[3] = {planes.at(0, i), planes.at(1, i), planes.at(2, i)};
                for (int j = 0; j < 3; ++j) {
                    // 16384 is half of 1 << 15, so the shift rounds to nearest.
                    int64_t sum = 16384;
                    for (int k = 0; k < 3; ++k) sum += term[(k * 3 + j) * 256 + coded[k]];
                    int64_t value = sum >> 15;
                    if (value < header.channel_min[j]) value = header.channel_min[j];
                    else if (value >= header.channel_max[j]) value = header.channel_max[j];
                    planes.at(j, i) = static_cast<uint8_t>(value);
                }
            }
        }
    } else if (header.transform == 3 || header.transform == 4) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int j = 0; j < planes.channels; ++j) {
                    uint8_t& sample = planes.at(j, planes.index(y, x));
                    sample = static_cast<uint8_t>(sample == 0 ? header.channel_min[j] : header.channel_max[j]);
                }
    }
}

namespace {

// Eigen decomposition of a symmetric 3x3 matrix by cyclic Jacobi rotations: values[k] with the unit
// column vectors[.][k].
void symmetric_eigen(double a[3][3], double values[3], double vectors[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) vectors[i][j] = i == j ? 1.0 : 0.0;
    // Each rotation zeroes a[p][q] but can disturb the other off-diagonal entries, so sweeps
    // repeat until those are negligible; 64 bounds the loop. The input is overwritten, its
    // diagonal becoming the eigenvalues.
    for (int sweep = 0; sweep < 64; ++sweep) {
        double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (off < 1e-12) break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-300) continue;
                double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // Takes the smaller root, a turn of at most 45 degrees. With both diagonal entries
                // 2 and a[p][q] = 1, theta is 0, t is 1 and the diagonal becomes 1 and 3.
                double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < 3; ++k) {
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    double vkp = vectors[k][p], vkq = vectors[k][q];
                    vectors[k][p] = c * vkp - s * vkq;
                    vectors[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    for (int i = 0; i < 3; ++i) values[i] = a[i][i];
}

}  // namespace

// Must run before apt_forward_colour, which overwrites the samples measured here. The area must
// hold at least one pixel, because the sums are divided by n.
void apt_colour_matrix(const AptPlanes& planes, int width, int height, int32_t matrix[9]) {
    double sum[3] = {}, product[3][3] = {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t i = planes.index(y, x);
            double c[3] = {double(planes.at(0, i)), double(planes.at(1, i)), double(planes.at(2, i))};
            for (int j = 0; j < 3; ++j) {
                sum[j] += c[j];
                for (int k = j; k < 3; ++k) product[j][k] += c[j] * c[k];
            }
        }
    }
    const double n = static_cast<double>(width) * height;
    double covariance[3][3];
    for (int j = 0; j < 3; ++j)
        for (int k = j; k < 3; ++k)
            covariance[j][k] = covariance[k][j] = product[j][k] / n - (sum[j] / n) * (sum[k] / n);
    double values[3], vectors[3][3];
    symmetric_eigen(covariance, values, vectors);
    int order[3] = {0, 1, 2};
    std::stable_sort(order, order + 3, [&](int l, int r) { return values[l] > values[r]; });
    for (int k = 0; k < 3; ++k) {
        double v[3] = {vectors[0][order[k]], vectors[1][order[k]], vectors[2][order[k]]};
        // An eigenvector's sign is arbitrary. A non-negative sum stops the negative entries
        // outweighing the positive ones, which limits the offset from apt_colour_offsets to about
        // 128.
        if (v[0] + v[1] + v[2] < 0) {
            for (double& component : v) component = -component;
        }
        for (int j = 0; j < 3; ++j) {
            double scaled = std::trunc(v[j] * kAptMatrixScale);
            // Rounding can leave a component slightly above 1; the clamp keeps the entry within
            // what apt_read_pass_header accepts.
            matrix[3 * k + j] = static_cast<int32_t>(std::clamp(scaled, -double(kAptMatrixScale), double(kAptMatrixScale)));
        }
    }
}

void apt_forward_colour(AptPlanes& planes, const int32_t matrix[9]) {
    int offsets[3];
    apt_colour_offsets(matrix, offsets);
    const size_t count = static_cast<size_t>(planes.width) * planes.height;
    for (size_t i = 0; i < count; ++i) {
        int64_t c0 = planes.at(0, i), c1 = planes.at(1, i), c2 = planes.at(2, i);
        uint8_t y[3];
        for (int k = 0; k < 3; ++k) {
            int64_t dot = (matrix[3 * k] * c0 + matrix[3 * k + 1] * c1) + matrix[3 * k + 2] * c2;
            // For row (32768, 0, 0) with offset 0, a sample of 200 gives 100.5, stored as 100, and
            // the inverse returns 200; 201 is stored as 101 and returns as 202.
            double value = offsets[k] + 0.5 + 0.5 * static_cast<double>(dot) / 32768;
            y[k] = static_cast<uint8_t>(static_cast<int64_t>(value) & 255);
        }
        for (int k = 0; k < 3; ++k) planes.at(k, i) = y[k];
    }
}

namespace {

// Removes the first occurrence of the least and of the greatest value of the list.
void drop_extremes(std::vector<int>& values) {
    // Needs at least two values. The maximum is looked up after the first erase, which invalidates
    // iterators, and a duplicated extreme loses just one copy.
    auto low = std::min_element(values.begin(), values.end());
    values.erase(low);
    auto high = std::max_element(values.begin(), values.end());
    values.erase(high);
}

}  // namespace

// Reads from a copy, so samples already smoothed do not influence their neighbours. The outermost
// rows and columns keep their values.
void apt_prefilter(AptPlanes& planes, int channel, int threshold) {
    const int W = planes.width, H = planes.height;
    std::vector<uint8_t> source(static_cast<size_t>(W) * H);
    for (size_t i = 0; i < source.size(); ++i) source[i] = planes.at(channel, i);
    std::vector<int> values;
    values.reserve(9);
    for (int y = 1; y + 1 < H; ++y) {
        for (int x = 1; x + 1 < W; ++x) {
            values.clear();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) values.push_back(source[static_cast<size_t>(y + dy) * W + x + dx]);
            auto [low, high] = std::minmax_element(values.begin(), values.end());
            if (*high - *low > threshold) continue;
            // Two rounds leave five of the nine values, a third leaves three. For 10, 10, 11, 12,
            // 12, 13, 14, 15, 30 with threshold 20, 11 to 14 remain and a centre of 30 becomes 14.
            drop_extremes(values);
            drop_extremes(values);
            if (threshold >= 40) drop_extremes(values);
            auto [floor, ceiling] = std::minmax_element(values.begin(), values.end());
            int sample = values.empty() ? 0 : source[static_cast<size_t>(y) * W + x];
            sample = std::clamp(sample, *floor, *ceiling);
            planes.at(channel, planes.index(y, x)) = static_cast<uint8_t>(sample);
        }
    }
}

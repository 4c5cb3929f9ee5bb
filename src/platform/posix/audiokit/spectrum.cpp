/*
 * Turns 2n samples into n band magnitudes by weighting them, running a real FFT and scaling the
 * result. Each transform size has one cached plan with its own input and output buffers, shared by
 * all callers, so one lock covers planning, filling, running and reading.
 */
#include "platform/posix/audiokit/spectrum.h"

#include <fftw3.h>

#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace audiokit {

namespace {

struct Plan {
    int size = 0;
    double* input = nullptr;
    fftw_complex* output = nullptr;
    fftw_plan plan = nullptr;
};

// Plans live for the life of the process: at most eight sizes exist.
std::mutex g_fftw_lock;
std::map<int, Plan> g_plans;

// Call with g_fftw_lock held. FFTW ties a plan to its buffers, so they are kept together and
// reused.
Plan& plan_for(int size) {
    Plan& plan = g_plans[size];
    if (!plan.plan) {
        plan.size = size;
        plan.input = fftw_alloc_real(size);
        plan.output = fftw_alloc_complex(size / 2 + 1);
        plan.plan = fftw_plan_dft_r2c_1d(size, plan.input, plan.output, FFTW_ESTIMATE);
    }
    return plan;
}

double window_weight(DspWindow window, int i, int size) {
    // Runs from 0 at the first sample to 1 at the last, so Triangle gives 0, 1 and 0 at start,
    // middle and end, and Hamming starts at 0.08.
    const double x = static_cast<double>(i) / (size - 1);
    const double two_pi = 2.0 * M_PI;
    switch (window) {
        case DspWindow::Rect: return 1.0;
        case DspWindow::Triangle: return 1.0 - std::fabs(2.0 * x - 1.0);
        case DspWindow::Hamming: return 0.54 - 0.46 * std::cos(two_pi * x);
        case DspWindow::Hanning: return 0.5 - 0.5 * std::cos(two_pi * x);
        case DspWindow::Blackman: return 0.42 - 0.5 * std::cos(two_pi * x) + 0.08 * std::cos(2 * two_pi * x);
        case DspWindow::BlackmanHarris:
            return 0.35875 - 0.48829 * std::cos(two_pi * x) + 0.14128 * std::cos(2 * two_pi * x) -
                   0.01168 * std::cos(3 * two_pi * x);
    }
    return 1.0;
}

}  // namespace

Result compute_spectrum(const float* samples, int n, DspWindow window, float* out) {
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64.
    if (!samples || !out || n < kSpectrumMinValues || n > kSpectrumMaxValues || (n & (n - 1)) != 0)
        return ERR_INVALID_PARAM;
    const int size = 2 * n;
    std::lock_guard<std::mutex> hold(g_fftw_lock);
    Plan& plan = plan_for(size);
    if (!plan.plan) return ERR_MEMORY;
    double weight_sum = 0;
    for (int i = 0; i < size; ++i) {
        double w = window_weight(window, i, size);
        weight_sum += w;
        plan.input[i] = samples[i] * w;
    }
    fftw_execute(plan.plan);
    // A full-scale sine reaches half the sum of the weights in its band, so doubling and dividing
    // by that sum gives 1.0.
    const double scale = weight_sum > 0 ? 2.0 / weight_sum : 0.0;
    // The transform yields n + 1 values; the last, at half the sample rate, is left out.
    for (int k = 0; k < n; ++k)
        out[k] = static_cast<float>(std::hypot(plan.output[k][0], plan.output[k][1]) * scale);
    return OK;
}

}  // namespace audiokit

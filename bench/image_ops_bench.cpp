// Times two image operations on a 2048 x 2048 RGBA image beside the same work done directly by
// OpenCV, and prints the ratio (ours / OpenCV) of the medians of several runs:
// - image_fast_blur with radius 8 against cv::blur with a 17 x 17 box and replicated borders, the
//   same kernel and edge rule (OpenCV rounds its mean and also blurs the alpha byte; ours truncates
//   once per pass and leaves alpha alone), so the largest byte difference is printed as well;
// - ImageData::resize with linear interpolation, down to 1024 x 1024 and up to 3072 x 3072, against
//   cv::resize with INTER_LINEAR into a freshly allocated matrix (ours also allocates and installs
//   the new array).
// OpenCV runs on one thread, as the operations do, and times are the calling thread's CPU time, which
// other work on a busy machine disturbs less than wall time. Run by hand, optionally with a run count.
#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "support/images/image_data.h"
#include "support/images/image_filters.h"
#include "support/images/imaging_kit.h"

namespace {

// The calling thread's CPU time in milliseconds.
double thread_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr int kSide = 2048;

// The median CPU milliseconds of one call of work, after prepare (not timed).
template <class Prepare, class Work>
double median_ms(int runs, Prepare prepare, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        double start = thread_ms();
        work();
        times.push_back(thread_ms() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* name, double ours, double theirs) {
    printf("%-34s ours %8.2f ms   opencv %8.2f ms   ratio %5.2f\n", name, ours, theirs, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? atoi(argv[1]) : 9;
    if (runs <= 0) runs = 9;
    cv::setNumThreads(1);

    // A picture with detail: smooth gradients plus noise, so neither side meets a uniform image.
    std::vector<uint8_t> picture(static_cast<size_t>(kSide) * kSide * 4);
    std::mt19937 generator(7);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &picture[(static_cast<size_t>(y) * kSide + x) * 4];
            p[0] = static_cast<uint8_t>(x / 8 + (generator() & 31));
            p[1] = static_cast<uint8_t>(y / 8 + (generator() & 31));
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            p[3] = 255;
        }
    }
    printf("%d x %d RGBA, median of %d runs, OpenCV threads %d\n", kSide, kSide, runs, cv::getNumThreads());

    // Fast blur, radius 8, in place; the picture is copied back before each run.
    ImageData image;
    image.init(IMAGE_RGBA, kSide, kSide);
    auto restore = [&] { std::memcpy(image.pixels, picture.data(), picture.size()); };
    double ours = median_ms(runs, restore, [&] { image_fast_blur(image, 8); });
    cv::Mat source(kSide, kSide, CV_8UC4, picture.data());
    cv::Mat blurred;
    double theirs = median_ms(runs, [] {}, [&] { cv::blur(source, blurred, cv::Size(17, 17), cv::Point(-1, -1), cv::BORDER_REPLICATE); });
    report("fast blur r 8 / cv::blur 17x17", ours, theirs);
    int largest = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        if (i % 4 == 3) continue;
        largest = std::max(largest, std::abs(image.pixels[i] - blurred.data[i]));
    }
    printf("  largest colour byte difference from cv::blur: %d\n", largest);
    image.release_pixels();

    // Linear resize into a new array each run.
    struct Size {
        const char* name;
        int side;
    } sizes[] = {{"resize linear to 1024 / cv::resize", 1024}, {"resize linear to 3072 / cv::resize", 3072}};
    for (const Size& s : sizes) {
        ImageData scaled;
        auto fresh = [&] {
            scaled.release_pixels();
            scaled.init(IMAGE_RGBA, kSide, kSide);
            std::memcpy(scaled.pixels, picture.data(), picture.size());
        };
        ours = median_ms(runs, fresh, [&] { scaled.resize(s.side, s.side, KIT_LINEAR); });
        scaled.release_pixels();
        cv::Mat out;
        theirs = median_ms(runs, [&] { out.release(); }, [&] {
            cv::resize(source, out, cv::Size(s.side, s.side), 0, 0, cv::INTER_LINEAR);
        });
        report(s.name, ours, theirs);
    }
    return 0;
}

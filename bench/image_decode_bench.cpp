// Times the image decoders on generated files held in memory, beside the bare library doing the same
// decode in the same run:
//   - a 12-megapixel JPEG (4000 x 3000 RGB, quality 85) through decode_jpeg at full size and at 1/8
//     (limits 500 x 0), and through a plain libjpeg loop reading the scanlines into one buffer at the
//     same scales;
//   - a 4-megapixel PNG (2000 x 2000 RGB) through decode_png, and through a plain libpng loop reading
//     the rows into one buffer.
// Each figure is the median of several runs of the decoding thread's CPU time (the decodes are single
// threaded, and CPU time is not inflated by other work on a busy machine, as wall time is); the ratio
// is decoder time over bare library time.
//
// Run by hand: image_decode_bench [runs] (default 7).
#include <png.h>
#include <time.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "support/images/image_data.h"
#include "support/images/jpeg_codec.h"
#include "support/images/png_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kJpegWidth = 4000, kJpegHeight = 3000;
constexpr int kPngSide = 2000;

// A photograph-like test picture: gradients with a coarse texture, so both codecs have real work.
uint8_t sample(int x, int y, int c) {
    return static_cast<uint8_t>((x * 255 / kJpegWidth + y * 128 / kJpegHeight + c * 60 + ((x * 7 + y * 13) % 32)) & 0xFF);
}

Bytes make_jpeg() {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = kJpegWidth;
    cinfo.image_height = kJpegHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(kJpegWidth * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < kJpegWidth; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = sample(x, y, c);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

void append_png_bytes(png_structp png, png_bytep bytes, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

Bytes make_png() {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append_png_bytes, nullptr);
    png_set_IHDR(png, info, kPngSide, kPngSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(kPngSide * 3);
    for (int y = 0; y < kPngSide; ++y) {
        for (int x = 0; x < kPngSide; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = sample(x * 2, y * 3 / 2, c);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The plain libjpeg decode: header, scale 1/denominator, scanlines one by one into one buffer.
// Returns the output's byte count.
size_t bare_jpeg(const Bytes& file, unsigned denominator) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = denominator;
    jpeg_start_decompress(&cinfo);
    size_t row_bytes = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    std::vector<JSAMPLE> pixels(row_bytes * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + cinfo.output_scanline * row_bytes;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels.size();
}

struct PngReader {
    const Bytes* file;
    size_t position;
};

void read_png_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > reader->file->size() - reader->position) png_error(png, "Read past EOF");
    std::memcpy(out, reader->file->data() + reader->position, length);
    reader->position += length;
}

// The plain libpng decode of an 8-bit RGB file: rows into one buffer. Returns the output's byte count.
size_t bare_png(const Bytes& file) {
    PngReader reader{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    }
    png_set_read_fn(png, &reader, read_png_bytes);
    png_read_info(png, info);
    size_t height = png_get_image_height(png, info);
    size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<png_byte> pixels(row_bytes * height);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * row_bytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels.size();
}

// The calling thread's CPU time in milliseconds.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The median of the runs' CPU times in milliseconds; each run's work returns a byte count that must
// not be 0 (a failed decode).
double median_ms(int runs, const std::function<size_t()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double start = thread_cpu_ms();
        size_t bytes = work();
        times.push_back(thread_cpu_ms() - start);
        if (bytes == 0) {
            std::fprintf(stderr, "a decode failed\n");
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

size_t through_decoder(ImageData* image) {
    size_t bytes = image ? static_cast<size_t>(image->byte_length) : 0;
    image_data_destroy(image);
    return bytes;
}

void report(const char* what, double ours, double bare) {
    std::printf("%-28s %9.2f ms CPU   bare library %9.2f ms CPU   ratio %.3f\n", what, ours, bare, ours / bare);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    Bytes jpeg = make_jpeg();
    Bytes png = make_png();
    if (jpeg.empty() || png.empty()) {
        std::fprintf(stderr, "could not make the test files\n");
        return 1;
    }
    std::printf("JPEG %dx%d, %zu bytes; PNG %dx%d, %zu bytes; median of %d runs\n", kJpegWidth, kJpegHeight,
                jpeg.size(), kPngSide, kPngSide, png.size(), runs);

    double full = median_ms(runs, [&] { return through_decoder(decode_jpeg(jpeg.data(), jpeg.size(), 0, 0)); });
    double bare_full = median_ms(runs, [&] { return bare_jpeg(jpeg, 1); });
    report("decode_jpeg 4000x3000", full, bare_full);

    double eighth = median_ms(runs, [&] { return through_decoder(decode_jpeg(jpeg.data(), jpeg.size(), 500, 0)); });
    double bare_eighth = median_ms(runs, [&] { return bare_jpeg(jpeg, 8); });
    report("decode_jpeg 1/8 (500x375)", eighth, bare_eighth);

    double png_ours = median_ms(runs, [&] { return through_decoder(decode_png(png.data(), png.size(), 0, 0)); });
    double png_bare = median_ms(runs, [&] { return bare_png(png); });
    report("decode_png 2000x2000", png_ours, png_bare);
    return 0;
}

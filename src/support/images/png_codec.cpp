// PNG decoding and encoding over libpng's setjmp error model.
//
// Invariant: the functions that call setjmp own no C++ objects and keep every resource they create in
// a state record reached through a pointer that libpng also holds, so after a longjmp the caller sees
// each resource that exists and releases it exactly once.
#include "support/images/png_codec.h"

#include <png.h>

#include <cassert>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/images/image_data.h"

namespace {

constexpr size_t kSignatureBytes = 8;
// Deflate cannot expand data by more than about 1032 to 1; a header promising more filtered bytes
// than the compressed bytes present could hold is refused before anything is allocated for it.
constexpr uint64_t kMaxDeflateRatio = 1032;

struct PngDecodeState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = kSignatureBytes;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ImageData* image = nullptr;
    png_bytep* rows = nullptr;
};

struct PngEncodeState {
    FILE* file = nullptr;
    const ImageData* image = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
};

// libpng's error callback: logs libpng's message and leaves for the recovery point. Never returns.
[[noreturn]] void png_fatal(png_structp png, png_const_charp message) {
    log_printf(LOG_INFO, "Fatal PNG error, %s.", message ? message : "");
    png_longjmp(png, 1);
}

// libpng's warning callback: warnings (unknown chunks, bad ancillary CRCs) are not reported.
void png_quiet(png_structp, png_const_charp) {}

// libpng's read callback: copies the next bytes of the file held in memory, or raises a libpng error
// when fewer than the requested bytes remain.
void png_read_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngDecodeState*>(png_get_io_ptr(png));
    assert(state->position <= state->size);
    if (length > state->size - state->position) png_error(png, "Read past EOF");
    std::memcpy(out, state->data + state->position, length);
    state->position += length;
}

// libpng's write callback: writes to the state's file, raising a libpng error on a short write.
void png_write_file(png_structp png, png_bytep bytes, png_size_t length) {
    auto* state = static_cast<PngEncodeState*>(png_get_io_ptr(png));
    if (std::fwrite(bytes, 1, length, state->file) != length) png_error(png, "Incomplete write");
}

// libpng's flush callback.
void png_flush_file(png_structp png) {
    auto* state = static_cast<PngEncodeState*>(png_get_io_ptr(png));
    std::fflush(state->file);
}

// Asks libpng for the transformations that turn any PNG into 8-bit RGB or RGBA.
void request_rgb8(png_structp png, png_infop info) {
    int bit_depth = png_get_bit_depth(png, info);
    int colour_type = png_get_color_type(png, info);
    bool grey = colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (bit_depth < 8) {
        if (grey)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bit_depth == 16) png_set_strip_16(png);
    if (grey) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Reads the whole file into state->image. Returns false when libpng raised an error (already logged)
// or the image cannot be made; whatever was allocated is left in the state for the caller to free.
__attribute__((noinline)) bool decode_into(PngDecodeState* state) {
    if (setjmp(png_jmpbuf(state->png))) return false;
    png_set_read_fn(state->png, state, png_read_memory);
    png_set_sig_bytes(state->png, static_cast<int>(kSignatureBytes));
    png_read_info(state->png, state->info);

    uint64_t height = png_get_image_height(state->png, state->info);
    uint64_t filtered_bytes = height * (static_cast<uint64_t>(png_get_rowbytes(state->png, state->info)) + 1);
    if (filtered_bytes > static_cast<uint64_t>(state->size) * kMaxDeflateRatio) {
        log_printf(LOG_INFO, "PNG load, image larger than its data.");
        return false;
    }
    request_rgb8(state->png, state->info);

    uint32_t kind = png_get_color_type(state->png, state->info) == PNG_COLOR_TYPE_RGB_ALPHA ? IMAGE_RGBA : IMAGE_RGB;
    auto width = static_cast<int64_t>(png_get_image_width(state->png, state->info));
    state->image = new (std::nothrow) ImageData;
    if (!state->image || width > INT32_MAX || static_cast<int64_t>(height) > INT32_MAX ||
        !state->image->init(kind, static_cast<int32_t>(width), static_cast<int32_t>(height)) ||
        !state->image->pixels) {
        log_printf(LOG_INFO, "Couldn't create image.");
        return false;
    }
    size_t row_bytes = static_cast<size_t>(state->image->width) * state->image->bytes_per_pixel;
    if (png_get_rowbytes(state->png, state->info) != row_bytes) png_error(state->png, "Unexpected row size");

    state->rows = static_cast<png_bytep*>(tracked_malloc(sizeof(png_bytep) * height, __FILE__, __LINE__));
    if (!state->rows) {
        log_printf(LOG_INFO, "Couldn't create row pointers.");
        return false;
    }
    // The file's top row goes to the last stored row.
    for (uint64_t row = 0; row < height; ++row)
        state->rows[row] = state->image->pixels + (height - 1 - row) * row_bytes;
    png_read_image(state->png, state->rows);
    png_read_end(state->png, nullptr);
    return true;
}

// Writes the image's header and rows. Returns false when libpng raised an error (already logged) or
// the row pointers cannot be made.
__attribute__((noinline)) bool encode_into(PngEncodeState* state) {
    if (setjmp(png_jmpbuf(state->png))) return false;
    png_set_write_fn(state->png, state, png_write_file, png_flush_file);
    const ImageData& image = *state->image;
    int colour_type = -1;
    if (image.kind == IMAGE_GREY) colour_type = PNG_COLOR_TYPE_GRAY;
    if (image.kind == IMAGE_RGB) colour_type = PNG_COLOR_TYPE_RGB;
    if (image.kind == IMAGE_RGBA) colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    // Without a header (BGR and unknown kinds) libpng refuses to write the image.
    if (colour_type >= 0)
        png_set_IHDR(state->png, state->info, static_cast<png_uint_32>(image.width),
                     static_cast<png_uint_32>(image.height), 8, colour_type, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colour_type >= 0 && (image.width <= 0 || image.height <= 0 || !image.pixels))
        png_error(state->png, "Image has no pixels");
    size_t height = colour_type >= 0 ? static_cast<size_t>(image.height) : 0;
    state->rows = static_cast<png_bytep*>(tracked_malloc(sizeof(png_bytep) * (height ? height : 1), __FILE__, __LINE__));
    if (!state->rows) {
        log_printf(LOG_INFO, "Couldn't create row pointers.");
        return false;
    }
    size_t row_bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.bytes_per_pixel);
    for (size_t row = 0; row < height; ++row) state->rows[row] = image.pixels + (height - 1 - row) * row_bytes;
    png_set_rows(state->png, state->info, state->rows);
    png_write_png(state->png, state->info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

ImageData* decode_png(const uint8_t* data, size_t size, int32_t max_w, int32_t max_h) {
    if (size < kSignatureBytes) {
        log_printf(LOG_INFO, "PNG load, too few bytes.");
        return nullptr;
    }
    if (png_sig_cmp(data, 0, kSignatureBytes) != 0) {
        log_printf(LOG_INFO, "PNG load, not signature.");
        return nullptr;
    }
    PngDecodeState state;
    state.data = data;
    state.size = size;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, png_fatal, png_quiet);
    if (!state.png) {
        log_printf(LOG_INFO, "Couldn't create read structure.");
        return nullptr;
    }
    state.info = png_create_info_struct(state.png);
    if (!state.info) {
        log_printf(LOG_INFO, "Couldn't create info struct.");
        png_destroy_read_struct(&state.png, nullptr, nullptr);
        return nullptr;
    }
    bool decoded = decode_into(&state);
    if (state.rows) tracked_free(state.rows, __FILE__);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    if (!decoded) {
        image_data_destroy(state.image);
        return nullptr;
    }
    state.image->fit_within(max_w, max_h);
    return state.image;
}

int32_t encode_png(const char* path, const ImageData& image) {
    PngEncodeState state;
    state.image = &image;
    state.file = std::fopen(path, "w+b");
    if (!state.file) return -1;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, png_fatal, png_quiet);
    if (!state.png) log_printf(LOG_INFO, "Couldn't create write structure.");
    state.info = state.png ? png_create_info_struct(state.png) : nullptr;
    if (state.png && !state.info) log_printf(LOG_INFO, "Couldn't create info structure.");
    bool written = state.info && encode_into(&state);
    if (std::fclose(state.file) != 0) written = false;
    if (state.rows) tracked_free(state.rows, __FILE__);
    if (state.png) png_destroy_write_struct(&state.png, state.info ? &state.info : nullptr);
    if (!written) std::remove(path);
    return written ? 0 : -1;
}

// JPEG decoding and encoding over libjpeg's error model, in which a fatal error must leave through
// longjmp.
//
// Invariant: the functions that call setjmp own no C++ objects and keep every resource they create in
// a state record reached through a pointer, so after a longjmp the caller sees each resource that
// exists and releases it exactly once. The state records start zeroed, so destroying a libjpeg
// structure whose creation failed half-way is safe.
#include "support/images/jpeg_codec.h"

// libjpeg's headers need size_t and FILE declared before them.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cassert>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <new>

#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/core/text_codecs.h"
#include "support/images/image_data.h"

namespace {

// The error manager: libjpeg's standard one, with its messages going to the runtime's log and its
// fatal errors jumping back to the recovery point.
struct JpegErrors {
    jpeg_error_mgr standard;
    jmp_buf recovery;
};

// The source manager over the caller's bytes.
struct JpegMemorySource {
    jpeg_source_mgr standard;
    const uint8_t* data;
    size_t size;
};

struct JpegDecodeState {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    JpegMemorySource source;
    jpeg_progress_mgr progress;
    ImageData* image;
};

struct JpegEncodeState {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    FILE* file;
    const ImageData* image;
    int quality;
    JSAMPLE* row;
};

// What libjpeg reads once the caller's bytes are used up: an end-of-image marker.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// libjpeg's message output: the formatted message as one INFO line of the runtime's log.
void log_jpeg_message(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    log_printf(LOG_INFO, "%s", message);
}

// libjpeg's fatal error handler: logs the message and leaves for the recovery point. Never returns.
[[noreturn]] void jpeg_fatal(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->recovery, 1);
}

// Sets up the standard error manager with the log output and the jump on fatal errors.
jpeg_error_mgr* init_errors(JpegErrors* errors) {
    jpeg_std_error(&errors->standard);
    errors->standard.error_exit = jpeg_fatal;
    errors->standard.output_message = log_jpeg_message;
    return &errors->standard;
}

// The whole input is in the buffer from the start, so there is nothing to prepare or to release.
void source_init(j_decompress_ptr) {}
void source_term(j_decompress_ptr) {}

// Called when libjpeg has consumed every byte: warns of the premature end and supplies an
// end-of-image marker, as often as asked.
boolean source_fill(j_decompress_ptr cinfo) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

// Skips bytes of a marker libjpeg does not use; a skip past the end behaves as reading past it.
void source_skip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    if (static_cast<unsigned long>(count) > source->bytes_in_buffer) {
        source_fill(cinfo);
        return;
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void install_memory_source(JpegDecodeState* state, const uint8_t* data, size_t size) {
    JpegMemorySource* source = &state->source;
    source->data = data;
    source->size = size;
    source->standard.init_source = source_init;
    source->standard.fill_input_buffer = source_fill;
    source->standard.skip_input_data = source_skip;
    source->standard.resync_to_restart = jpeg_resync_to_restart;
    source->standard.term_source = source_term;
    source->standard.next_input_byte = data;
    source->standard.bytes_in_buffer = size;
    state->cinfo.src = &source->standard;
}

// libjpeg's progress callback: gives the decode up once a file has more than kJpegMaxScans scans.
void limit_scans(j_common_ptr cinfo) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number <= kJpegMaxScans) return;
    log_printf(LOG_INFO, "JPEG file has more than %d scans.", kJpegMaxScans);
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->recovery, 1);
}

// The scale denominator for a picture of width x height within the limits (0 = none): the smallest d
// with width / d and height / d within them, at most 8.
int scale_denominator(JDIMENSION width, JDIMENSION height, int32_t max_w, int32_t max_h) {
    unsigned d = 1;
    if (max_w > 0 && width > static_cast<unsigned>(max_w))
        while (d < 8 && width / d > static_cast<unsigned>(max_w)) ++d;
    if (max_h > 0)
        while (d < 8 && height / d > static_cast<unsigned>(max_h)) ++d;
    return static_cast<int>(d);
}

// The image kind for libjpeg's output component count; 0 when there is none.
uint32_t kind_for_components(int components) {
    switch (components) {
        case 1: return IMAGE_GREY;
        case 3: return IMAGE_RGB;
        case 4: return IMAGE_RGBA;
        default: return 0;
    }
}

// Decodes the whole file into state->image (grey, RGB or four-channel, as libjpeg hands it out).
// Returns false when libjpeg raised an error (already logged), the component count is not one the
// image record holds, or the image cannot be made; whatever was allocated is left in the state for the
// caller to free.
__attribute__((noinline)) bool decode_into(JpegDecodeState* state, const uint8_t* data, size_t size,
                                           int32_t max_w, int32_t max_h) {
    j_decompress_ptr cinfo = &state->cinfo;
    cinfo->err = init_errors(&state->errors);
    if (setjmp(state->errors.recovery)) return false;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kJpegMaxWorkingMemory;
    state->progress.progress_monitor = limit_scans;
    cinfo->progress = &state->progress;
    install_memory_source(state, data, size);
    jpeg_read_header(cinfo, TRUE);

    int d = 1;
    if (max_w > 0 || max_h > 0) {
        d = scale_denominator(cinfo->image_width, cinfo->image_height, max_w, max_h);
        cinfo->scale_num = 1;
        cinfo->scale_denom = static_cast<unsigned>(d);
    }
    jpeg_calc_output_dimensions(cinfo);
    if (d != 1)
        log_printf(LOG_INFO, "Scaling image by 1/%d (was %dx%d, now %dx%d)", d, static_cast<int>(cinfo->image_width),
                   static_cast<int>(cinfo->image_height), static_cast<int>(cinfo->output_width),
                   static_cast<int>(cinfo->output_height));
    // An image the record cannot hold is refused before libjpeg decodes anything (a progressive file
    // is read whole when decompression starts).
    uint64_t output_bytes = static_cast<uint64_t>(cinfo->output_width) * cinfo->output_height *
                            static_cast<uint64_t>(cinfo->output_components);
    if (output_bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        log_printf(LOG_INFO, "Couldn't create image.");
        return false;
    }

    jpeg_start_decompress(cinfo);
    uint32_t kind = kind_for_components(cinfo->output_components);
    if (kind == 0) return false;
    // libjpeg refuses sides above 65500, so the size fits an int32; the record refuses byte lengths
    // beyond 31 bits.
    auto width = static_cast<int32_t>(cinfo->output_width);
    auto height = static_cast<int32_t>(cinfo->output_height);
    state->image = new (std::nothrow) ImageData;
    if (!state->image || !state->image->init(kind, width, height) || !state->image->pixels) {
        log_printf(LOG_INFO, "Couldn't create image.");
        return false;
    }
    size_t row_bytes = static_cast<size_t>(width) * static_cast<size_t>(state->image->bytes_per_pixel);
    // The file's top row goes to the last stored row.
    while (cinfo->output_scanline < cinfo->output_height) {
        auto storage_row = static_cast<size_t>(height - 1 - static_cast<int32_t>(cinfo->output_scanline));
        JSAMPROW row = state->image->pixels + storage_row * row_bytes;
        // The memory source never suspends, so every call delivers a row.
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// Copies storage row y of the image into the encoder's row buffer as libjpeg takes it: grey or RGB
// unchanged, BGR with red and blue swapped, RGBA without alpha.
void fill_row(const ImageData& image, int32_t y, JSAMPLE* row) {
    size_t bpp = static_cast<size_t>(image.bytes_per_pixel);
    size_t width = static_cast<size_t>(image.width);
    const uint8_t* in = image.pixels + static_cast<size_t>(y) * width * bpp;
    if (image.kind == IMAGE_GREY || image.kind == IMAGE_RGB) {
        std::memcpy(row, in, width * bpp);
        return;
    }
    for (size_t x = 0; x < width; ++x, in += bpp, row += 3) {
        bool swap = image.kind == IMAGE_BGR;
        row[0] = in[swap ? 2 : 0];
        row[1] = in[1];
        row[2] = in[swap ? 0 : 2];
    }
}

// Compresses the image into state->file. Returns false when libjpeg raised an error (already logged)
// or the row buffer cannot be made.
__attribute__((noinline)) bool encode_into(JpegEncodeState* state) {
    j_compress_ptr cinfo = &state->cinfo;
    const ImageData& image = *state->image;
    cinfo->err = init_errors(&state->errors);
    if (setjmp(state->errors.recovery)) return false;
    jpeg_create_compress(cinfo);
    jpeg_stdio_dest(cinfo, state->file);
    cinfo->image_width = static_cast<JDIMENSION>(image.width);
    cinfo->image_height = static_cast<JDIMENSION>(image.height);
    bool grey = image.kind == IMAGE_GREY;
    cinfo->input_components = grey ? 1 : 3;
    cinfo->in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, state->quality, TRUE);
    jpeg_default_colorspace(cinfo);

    size_t row_bytes = static_cast<size_t>(image.width) * static_cast<size_t>(cinfo->input_components);
    state->row = static_cast<JSAMPLE*>(tracked_malloc(row_bytes > 0 ? row_bytes : 1, __FILE__, __LINE__));
    if (!state->row) {
        log_printf(LOG_INFO, "Couldn't create row buffer.");
        return false;
    }
    jpeg_start_compress(cinfo, TRUE);
    // The picture's top row (the last stored row) is written first.
    while (cinfo->next_scanline < cinfo->image_height) {
        fill_row(image, image.height - 1 - static_cast<int32_t>(cinfo->next_scanline), state->row);
        JSAMPROW row = state->row;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

ImageData* decode_jpeg(const uint8_t* data, size_t size, int32_t max_w, int32_t max_h) {
    if (!data || size < 2 || data[0] != 0xFF || data[1] != 0xD8) return nullptr;
    JpegDecodeState state{};
    bool decoded = decode_into(&state, data, size, max_w, max_h);
    jpeg_destroy_decompress(&state.cinfo);
    ImageData* image = state.image;
    if (decoded && image->kind == IMAGE_GREY) {
        image->grey_to_rgb();
        decoded = image->kind == IMAGE_RGB;
    }
    if (!decoded) {
        image_data_destroy(image);
        return nullptr;
    }
    // Four-channel files keep their channels as they come; the fourth byte of the record is alpha.
    image->set_alpha(255);
    image->fit_within(max_w, max_h);
    return image;
}

int encode_jpeg(const std::u16string& file_name, const ImageData& image, float quality) {
    bool known_kind = image.kind == IMAGE_GREY || image.kind == IMAGE_RGB || image.kind == IMAGE_BGR ||
                      image.kind == IMAGE_RGBA;
    if (!known_kind || (image.byte_length > 0 && !image.pixels)) return -1;
    assert(image.byte_length == image.width * image.height * image.bytes_per_pixel);
    // NaN counts as 0; the product is taken in single precision, as the quality is given.
    float clamped = quality >= 0.0f ? std::min(quality, 1.0f) : 0.0f;

    std::string path = wide_to_utf8_string(file_name);
    JpegEncodeState state{};
    state.image = &image;
    state.quality = static_cast<int>(clamped * 100.0f);
    state.file = std::fopen(path.c_str(), "w+b");
    if (!state.file) return -1;
    bool written = encode_into(&state);
    jpeg_destroy_compress(&state.cinfo);
    if (std::fclose(state.file) != 0) written = false;
    if (state.row) tracked_free(state.row, __FILE__);
    if (!written) std::remove(path.c_str());
    return written ? 0 : -1;
}

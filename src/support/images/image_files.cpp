// The codec table and the dispatch by extension and by first bytes.
#include "support/images/image_files.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "support/images/bmp_decoder.h"
#include "support/images/gif_decoder.h"
#include "support/images/jpeg_codec.h"
#include "support/images/package_image.h"
#include "support/images/png_codec.h"
#include "support/images/tga_codec.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

namespace {

// One table row, found by its ImageFormat value, so the rows of kBuiltinCodecs must stay in the
// order of the enumerators: a swapped pair would compile and send files to the wrong codec.
struct Codec {
    ImageDecoder decoder = nullptr;
    ImageEncoder encoder = nullptr;
};

// The encoders of this folder take the file's path in UTF-8 and no quality.
int write_png(const std::u16string& file_name, const ImageData& image, float) {
    // The temporary UTF-8 string lives until the full expression ends, so the pointer stays valid
    // throughout the encoder call.
    return encode_png(wide_to_utf8_string(file_name).c_str(), image);
}
int write_tga(const std::u16string& file_name, const ImageData& image, float) {
    return encode_tga(wide_to_utf8_string(file_name).c_str(), image);
}

using CodecTable = std::array<Codec, static_cast<size_t>(ImageFormat::COUNT)>;

// The codecs that live in this folder, present from the start.
const CodecTable kBuiltinCodecs = {{
    {qrl_image_read, qrl_image_write},
    {decode_tga, write_tga},
    {decode_jpeg, encode_jpeg},
    {decode_bmp, nullptr},
    {decode_png, write_png},
    {decode_gif, nullptr},
}};

// The working copy is made on the first call and is the only one registration changes;
// kBuiltinCodecs stays intact as the source for restoring.
Codec* codec_table() {
    static CodecTable table = kBuiltinCodecs;
    return table.data();
}

Codec& codec(ImageFormat format) {
    // COUNT would index one past the last row, so loading and saving both rule it out before they
    // call this.
    assert(format < ImageFormat::COUNT);
    return codec_table()[static_cast<size_t>(format)];
}

// The format whose decoder an extension names; COUNT when it names none.
ImageFormat decoder_format(const std::u16string& extension) {
    if (extension == u".qrl") return ImageFormat::PACKAGE;
    if (extension == u".tga") return ImageFormat::TGA;
    if (extension == u".jpg" || extension == u".jpeg" || extension == u".zapc") return ImageFormat::JPEG;
    if (extension == u".bmp") return ImageFormat::BMP;
    if (extension == u".png") return ImageFormat::PNG;
    if (extension == u".gif") return ImageFormat::GIF;
    return ImageFormat::COUNT;
}

// The format the first bytes announce; COUNT when none.
ImageFormat sniffed_format(const uint8_t* data, size_t count) {
    static const uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    // The length test comes first in each condition, so short input is never read past its end.
    if (count > 1 && data[0] == 0xFF && data[1] == 0xD8) return ImageFormat::JPEG;
    if (count > 7 && std::memcmp(data, kPngSignature, 8) == 0) return ImageFormat::PNG;
    if (count > 2 && std::memcmp(data, "GIF", 3) == 0) return ImageFormat::GIF;
    return ImageFormat::COUNT;
}

}  // namespace

void restore_builtin_image_codecs() {
    std::copy(kBuiltinCodecs.begin(), kBuiltinCodecs.end(), codec_table());
}

void register_image_codec(ImageFormat format, ImageDecoder decoder, ImageEncoder encoder) {
    // Both slots are replaced together: to change just the decoder, pass the current encoder
    // again, since null would empty its slot.
    codec(format) = Codec{decoder, encoder};
}

ImageData* load_image_from_memory(const std::u16string& file_name, const uint8_t* data, size_t count,
                                  int32_t max_width, int32_t max_height) {
    // A PNG named "a.jpg" goes to the JPEG decoder; only a name that maps to COUNT reaches the
    // byte test.
    ImageFormat format = decoder_format(path_lower_extension(file_name));
    if (format == ImageFormat::COUNT) {
        if (!data || count == 0) return nullptr;
        format = sniffed_format(data, count);
        if (format == ImageFormat::COUNT) return nullptr;
    }
    ImageDecoder decoder = codec(format).decoder;
    // With a known extension, null data stops here, but a zero count with a non-null pointer is
    // passed on to the decoder.
    if (!decoder || !data) return nullptr;
    return decoder(data, count, max_width, max_height);
}

bool is_image_extension(const std::u16string& file_name) {
    // Judges the name alone, so it is true even when the format's decoder slot is empty.
    return decoder_format(path_lower_extension(file_name)) != ImageFormat::COUNT;
}

int save_image_file(const std::u16string& file_name, const ImageData& image, float quality) {
    std::u16string extension = path_lower_extension(file_name);
    ImageFormat format = ImageFormat::COUNT;
    // This list is narrower than decoder_format: ".jpeg" and ".zapc" load as JPEG but give -1
    // here, and an encoder registered for BMP or GIF is not reached.
    if (extension == u".qrl") format = ImageFormat::PACKAGE;
    else if (extension == u".tga") format = ImageFormat::TGA;
    else if (extension == u".jpg") format = ImageFormat::JPEG;
    else if (extension == u".png") format = ImageFormat::PNG;
    if (format == ImageFormat::COUNT) return -1;
    ImageEncoder encoder = codec(format).encoder;
    return encoder ? encoder(file_name, image, quality) : -1;
}

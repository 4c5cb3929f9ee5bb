// The image_buffer record: its shared routines and saving.
#include "objects/images/image_buffer_object.h"

#include "objects/images/image_buffer_methods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "support/images/image_files.h"

namespace {

// A 3 x 2 RGB image with distinct bytes.
ImageData* small_rgb() {
    // The image comes from new because the buffer it is handed to becomes its owner and releases
    // it. A 3 x 2 RGB image has 18 bytes, so the largest value is 17 * 13 = 221: nothing wraps at
    // 256 and no two bytes are equal.
    auto* image = new ImageData;
    EXPECT_TRUE(image->init(IMAGE_RGB, 3, 2));
    for (int32_t i = 0; i < image->byte_length; ++i) image->pixels[i] = static_cast<uint8_t>(i * 13);
    return image;
}

// Walks one record through its whole life: constructed, asked while empty, given an image,
// emptied, given a second image and destroyed. After each step native has to agree with IMAGE_OUT.
TEST(ImageBufferObject, RoutinesKeepTheSizeAndStampInStep) {
    image_buffer buffer;
    // The record is constructed by an explicit call, so each test that does this must also make
    // the matching D1 call at its end, or the image it holds leaks.
    C1__v__PZ12IMAGE_BUFFER(&buffer);
    EXPECT_EQ(buffer.UPDATED, 0u);
    EXPECT_EQ(buffer.base.type, -4);
    buffer.native = {5.0f, 7.0f};  // a script may set the size of an empty buffer
    // The question has a side effect that the next two lines check: with no image present it puts
    // native back to 0 x 0, wiping the 5 x 7 written above.
    EXPECT_FALSE(image_buffer_has_pixels(&buffer));
    EXPECT_EQ(buffer.native.x, 0.0f);
    EXPECT_EQ(buffer.native.y, 0.0f);

    // Handing over the image also copies its width and height into native and moves UPDATED away
    // from 0.
    image_buffer_set_image(&buffer, small_rgb());
    EXPECT_TRUE(image_buffer_has_pixels(&buffer));
    EXPECT_EQ(buffer.native.x, 3.0f);
    EXPECT_EQ(buffer.native.y, 2.0f);
    EXPECT_NE(buffer.UPDATED, 0u);

    image_buffer_drop_image(&buffer);
    EXPECT_EQ(buffer.IMAGE_OUT, nullptr);
    EXPECT_EQ(buffer.native.x, 0.0f);
    // A second image goes in after the drop so that the destructor below has something to release.
    // Without it the test would end on an empty record and never reach that path.
    image_buffer_set_image(&buffer, small_rgb());
    D1__v__PZ12IMAGE_BUFFER(&buffer);  // releases the image (checked under the sanitizers)
}

// Covers the refusals first (no pixels, null name, an extension that is not written), then a PNG
// that is read back and compared byte by byte.
TEST(ImageBufferObject, SaveAsWritesByExtensionAndRefreshesNothing) {
    ScratchFolder folder;
    ScriptStrings text;
    image_buffer buffer;
    C1__v__PZ12IMAGE_BUFFER(&buffer);
    EXPECT_FALSE(save_as__b__PZ12IMAGE_BUFFERPZ6stringf(&buffer, text(folder.file("empty.png")), 1.0f));
    // The refusal has to come before the file is opened, otherwise an empty file would be left in
    // the folder.
    EXPECT_FALSE(std::filesystem::exists(folder.file("empty.png")));

    image_buffer_set_image(&buffer, small_rgb());
    // Read after the image was set, because setting it changes the stamp. From here on only saves
    // follow, and they must leave it alone.
    uint32_t stamp = buffer.UPDATED;
    EXPECT_FALSE(save_as__b__PZ12IMAGE_BUFFERPZ6stringf(&buffer, nullptr, 1.0f));
    EXPECT_FALSE(save_as__b__PZ12IMAGE_BUFFERPZ6stringf(&buffer, text(folder.file("out.bmp")), 1.0f));
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.bmp")));
    ASSERT_TRUE(save_as__b__PZ12IMAGE_BUFFERPZ6stringf(&buffer, text(folder.file("out.png")), 1.0f));
    // Saving only reads the pixels. A changed stamp would claim that the picture is different from
    // before.
    EXPECT_EQ(buffer.UPDATED, stamp);

    std::ifstream in(folder.file("out.png"), std::ios::binary);
    // The braces matter: with parentheses this line could be parsed as the declaration of a
    // function instead of a vector filled from the stream.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ImageData* back = load_image_from_memory(u"out.png", bytes.data(), bytes.size(), 0, 0);
    ASSERT_NE(back, nullptr);
    // PNG is lossless, so the decoded bytes must equal the buffer's exactly. This also proves that
    // writing and reading agree on the order of rows and channels.
    EXPECT_EQ(std::vector<uint8_t>(back->pixels, back->pixels + back->byte_length),
              std::vector<uint8_t>(buffer.IMAGE_OUT->pixels, buffer.IMAGE_OUT->pixels + buffer.IMAGE_OUT->byte_length));
    // The decoded image was never given to a buffer, so the test destroys it itself. The image
    // inside the buffer goes with the D1 call that follows.
    image_data_destroy(back);
    D1__v__PZ12IMAGE_BUFFER(&buffer);
}

// A constructed buffer holding a kind x width x height image of distinct bytes (or none for kind 0).
struct Buffer {
    // The object is destroyed together with this wrapper, so pass a Buffer by reference: a copy
    // would hold the same image pointer and release it a second time.
    image_buffer object;
    explicit Buffer(uint32_t kind = 0, int32_t width = 4, int32_t height = 3) {
        C1__v__PZ12IMAGE_BUFFER(&object);
        // Kind 0 stops after construction, which gives the tests a valid record that has no image.
        if (kind == 0) return;
        auto* image = new ImageData;
        EXPECT_TRUE(image->init(kind, width, height));
        // The factor 7 is odd, so the values stay distinct through the wrap at 256 as long as the
        // image has no more than 256 bytes. The default 4 x 3 RGB image has 36, ending at 35 * 7 +
        // 1 = 246.
        for (int32_t i = 0; i < image->byte_length; ++i) image->pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        // From here the object owns the image; the destructor below is what releases it.
        image_buffer_set_image(&object, image);
    }
    ~Buffer() { D1__v__PZ12IMAGE_BUFFER(&object); }
    // Lets &buffer be passed straight to the methods, which take an image_buffer pointer. The
    // address of the wrapper itself is therefore not available through a plain &.
    image_buffer* operator&() { return &object; }
    // Returns a copy, so a snapshot taken before a call stays unchanged when the call modifies the
    // image. A buffer without an image gives an empty vector.
    std::vector<uint8_t> pixels() const {
        const ImageData* image = object.IMAGE_OUT;
        return image ? std::vector<uint8_t>(image->pixels, image->pixels + image->byte_length) : std::vector<uint8_t>();
    }
};

TEST(ImageBufferMethods, EveryMethodOfABufferWithoutPixelsFails) {
    // The full buffer serves as the valid second argument, so a false answer can only be due to
    // the missing pixels on the other side.
    Buffer empty, full(IMAGE_RGB);
    image_buffer* e = &empty;
    image_buffer* f = &full;
    ScriptStrings text;
    // The calls run while this table is being filled, in the order written, and all of them share
    // the same two buffers. The loop further down only looks at the stored answers.
    const std::pair<const char*, bool> calls[] = {
        {"sepia", sepia__b__PZ12IMAGE_BUFFER(e)},
        {"invert", invert__b__PZ12IMAGE_BUFFER(e)},
        {"posterize", posterize__b__PZ12IMAGE_BUFFERi(e, 2)},
        {"auto_color", auto_color__b__PZ12IMAGE_BUFFER(e)},
        {"auto_contrast", auto_contrast__b__PZ12IMAGE_BUFFER(e)},
        {"monochrome", monochrome__b__PZ12IMAGE_BUFFER(e)},
        {"temperature", temperature__b__PZ12IMAGE_BUFFERf(e, 0.5f)},
        {"fast_blur", fast_blur__b__PZ12IMAGE_BUFFERi(e, 2)},
        {"rotate90", rotate90__b__PZ12IMAGE_BUFFERi(e, 90)},
        {"crop", crop__b__PZ12IMAGE_BUFFERiiii(e, 0, 0, 1, 1)},
        {"redeye", redeye__b__PZ12IMAGE_BUFFERiiiii(e, 0, 0, 1, 1, 30)},
        {"stamp", stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERiiiii(e, 0, 0, f, 0, 0, 1, 1, 0)},
        {"stamp whole", stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERi(e, 0, 0, f, 0)},
        {"save_as", save_as__b__PZ12IMAGE_BUFFERPZ6stringf(e, text("/tmp/never.png"), 1.0f)},
        {"brightness_contrast", brightness_contrast__b__PZ12IMAGE_BUFFERiiiii(e, 1, 2, 3, 4, 5)},
        {"resize", resize__b__PZ12IMAGE_BUFFERii(e, 2, 2)},
        {"resize with interpolation", resize__b__PZ12IMAGE_BUFFERiii(e, 2, 2, 0)},
        {"noise", noise__b__PZ12IMAGE_BUFFERi(e, 1)},
        {"noise colours", noise__b__PZ12IMAGE_BUFFERjji(e, 2, 2, 1)},
        {"cell", cell__b__PZ12IMAGE_BUFFERiii(e, 3, 1, 0)},
        {"perlin", perlin__b__PZ12IMAGE_BUFFERffii(e, 1, 1, 2, 0)},
        {"normalize", normalize__b__PZ12IMAGE_BUFFERi(e, 0)},
        {"diff", diff__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(e, f, f)},
        {"clamp", clamp__b__PZ12IMAGE_BUFFERjj(e, 0, ~0u)},
        {"copy_channel", copy_channel__b__PZ12IMAGE_BUFFERjjjjjPZ12IMAGE_BUFFERjjj(e, 0, 0, 1, 1, 1, f, 0, 0, 1)},
        {"copy_channel whole", copy_channel__b__PZ12IMAGE_BUFFERjPZ12IMAGE_BUFFERj(e, 1, f, 1)},
        {"gradient_tint", gradient_tint__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjj(e, f, 0, ~0u)},
        {"cutoff", cutoff__b__PZ12IMAGE_BUFFERjj(e, 0, ~0u)},
        {"blt", blt__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjjj(e, 0, 0, 1, 1, f, 0, 0, 0)},
        {"fill_color rect", fill_color__b__PZ12IMAGE_BUFFERjjjjj(e, 0, 0, 1, 1, 0)},
        {"fill_color", fill_color__b__PZ12IMAGE_BUFFERj(e, 0)},
        {"brick", brick__b__PZ12IMAGE_BUFFERjjj(e, 2, 2, 1)},
        {"distort", distort__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjPZ12IMAGE_BUFFER(e, 0, 0, 1, 1, f, 1, f)},
        {"lerp", lerp__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(e, f, f, f)},
        {"replace_color", replace_color__b__PZ12IMAGE_BUFFERjj(e, 0, 1)},
        {"dimple", dimple__b__PZ12IMAGE_BUFFERjjfjb(e, 1, 1, 2, 10, true)},
        {"horizontal_blur", horizontal_blur__b__PZ12IMAGE_BUFFERjb(e, 1, true)},
        {"points", points__b__PZ12IMAGE_BUFFERjj(e, 3, 1)},
        {"flip_vertical", flip_vertical__b__PZ12IMAGE_BUFFER(e)},
        {"flip_horizontal", flip_horizontal__b__PZ12IMAGE_BUFFER(e)},
        {"voronoi", voronoi__b__PZ12IMAGE_BUFFERjjb(e, 3, 1, false)},
        {"transfer", transfer__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf(e, f, 0, 0, 1)},
        {"transmogrify", transmogrify__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf(e, f, 0, 0, 1)},
        {"brush", brush__b__PZ12IMAGE_BUFFERjjfj(e, 1, 1, 2, 0)},
        // With the pixels on this side, an argument without them fails too.
        {"diff into a full buffer from an empty one", diff__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(f, e, f)},
        {"lerp with an empty mask", lerp__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(f, f, e, f)},
        {"lerp with a null output", lerp__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(f, f, f, nullptr)},
        {"blt to a null buffer", blt__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjjj(f, 0, 0, 1, 1, nullptr, 0, 0, 0)},
    };
    // The name is printed with a failure, since the stored bool alone would not tell which method
    // answered true.
    for (auto& [name, result] : calls) EXPECT_FALSE(result) << name;
    // The sum returns a number instead of a bool, so it stands outside the table and reports the
    // missing pixels as -1.
    EXPECT_EQ(sum__i__PZ12IMAGE_BUFFER(e), -1);
    EXPECT_EQ(empty.object.native.x, 0.0f);
    // After all those refused calls the stamp is still 0: a failed method must not mark the buffer
    // as changed.
    EXPECT_EQ(empty.object.UPDATED, 0u);
}

// Runs three operations on one buffer, each starting from the size the last one left: 8 x 4, then
// 64 x 32, then 32 x 64 after the quarter turn, then 10 x 5.
TEST(ImageBufferMethods, ResultsSizesAndStampsFollowTheOperation) {
    Buffer buffer(IMAGE_RGB, 8, 4);
    ASSERT_TRUE(resize__b__PZ12IMAGE_BUFFERii(&buffer, 64, 32));
    EXPECT_EQ(buffer.object.native.x, 64.0f);
    EXPECT_EQ(buffer.object.native.y, 32.0f);
    EXPECT_NE(buffer.object.UPDATED, 0u);
    ASSERT_TRUE(rotate90__b__PZ12IMAGE_BUFFERi(&buffer, 90));
    EXPECT_EQ(buffer.object.native.x, 32.0f);
    EXPECT_EQ(buffer.object.native.y, 64.0f);
    // The last two arguments are a width and a height, not a far corner: the result is 10 x 5,
    // where corners (2, 2) and (10, 5) would give 8 x 3.
    ASSERT_TRUE(crop__b__PZ12IMAGE_BUFFERiiii(&buffer, 2, 2, 10, 5));
    EXPECT_EQ(buffer.object.native.x, 10.0f);
    EXPECT_EQ(buffer.object.native.y, 5.0f);

    // A source that is none: false, and this buffer (its size included) untouched.
    Buffer target(IMAGE_RGB);
    std::vector<uint8_t> before = target.pixels();
    // A planted value that the test can recognise. Both a refreshed stamp and one reset to 0 would
    // differ from 7.
    target.object.UPDATED = 7;
    EXPECT_FALSE(stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERi(&target, 0, 0, nullptr, 0));
    EXPECT_EQ(target.pixels(), before);
    EXPECT_EQ(target.object.UPDATED, 7u);
    EXPECT_EQ(target.object.native.x, 4.0f);

    // The sum answers the operation's value.
    Buffer black(IMAGE_RGB, 2, 2);
    // The upper three bytes 1, 2 and 3 go to the three channels of a pixel; the low byte has no
    // channel in an RGB image. Four pixels of 1 + 2 + 3 add up to 24.
    ASSERT_TRUE(fill_color__b__PZ12IMAGE_BUFFERj(&black, 0x01020300));
    EXPECT_EQ(sum__i__PZ12IMAGE_BUFFER(&black), 4 * (1 + 2 + 3));
}

// For kinds an operation has no code for, the answer is still true: the only sign is a log line,
// and the destination keeps its bytes. Callers cannot use the result to tell whether anything was
// copied.
TEST(ImageBufferMethods, PairsTheOperationsDoNotHandleAreLoggedAndAnsweredAsTheObjectDoes) {
    Buffer rgb(IMAGE_RGB), rgba(IMAGE_RGBA), grey(IMAGE_GREY), other_rgb(IMAGE_RGB);
    // Has to exist before the first call, so that the messages of all calls below are captured.
    LogCapture log;
    std::vector<uint8_t> before = rgba.pixels();
    EXPECT_TRUE(blt__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjjj(&rgb, 0, 0, 2, 2, &rgba, 0, 0, 0));
    EXPECT_TRUE(log.contains("blt functions only implemented for rgb -> rgb"));
    EXPECT_EQ(rgba.pixels(), before);
    // Both buffers start with identical bytes, so copying to the same position would change
    // nothing visible. The offset of (1, 1) makes the copied pixels land where different ones
    // were.
    EXPECT_TRUE(blt__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjjj(&rgb, 0, 0, 2, 2, &other_rgb, 1, 1, 0));
    // A fresh buffer of the same kind and size supplies the original bytes again, because the fill
    // depends only on the index.
    EXPECT_NE(other_rgb.pixels(), Buffer(IMAGE_RGB).pixels());

    EXPECT_TRUE(copy_channel__b__PZ12IMAGE_BUFFERjjjjjPZ12IMAGE_BUFFERjjj(&rgba, 0, 0, 2, 2, 1, &grey, 0, 0, 1));
    EXPECT_TRUE(log.contains("copy channel rgba mono not implemented"));
    // The same pair in the other direction. It has its own message with the two kinds swapped, so
    // the line logged above cannot satisfy the next check.
    EXPECT_TRUE(copy_channel__b__PZ12IMAGE_BUFFERjPZ12IMAGE_BUFFERj(&grey, 1, &rgba, 1));
    EXPECT_TRUE(log.contains("copy channel mono rgba not implemented"));

    EXPECT_TRUE(voronoi__b__PZ12IMAGE_BUFFERjjb(&grey, 3, 1, false));
    EXPECT_TRUE(log.contains("Voronoi not yet implemented"));
}

TEST(ImageBufferMethods, TransmogrifyIsTransferAndTiledDimplesWrap) {
    // The two targets begin with the same bytes, so any difference after the calls would come from
    // the methods themselves.
    Buffer source(IMAGE_RGBA, 16, 16), a(IMAGE_RGB, 16, 16), b(IMAGE_RGB, 16, 16);
    ASSERT_TRUE(transfer__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf(&source, &a, 8, 8, 5.0f));
    ASSERT_TRUE(transmogrify__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf(&source, &b, 8, 8, 5.0f));
    EXPECT_EQ(a.pixels(), b.pixels());

    // A dimple at the left edge: with tile it reappears at the right edge, without it does not.
    Buffer tiled(IMAGE_GREY, 16, 16), plain(IMAGE_GREY, 16, 16);
    // Both pictures are cleared first. The generated fill is not zero at the right edge, and it
    // would hide whether the dimple got there.
    fill_color__b__PZ12IMAGE_BUFFERj(&tiled, 0);
    fill_color__b__PZ12IMAGE_BUFFERj(&plain, 0);
    // The centre is in column 0 with a radius of 4, so part of the dimple falls left of the
    // picture. Column -1 wraps to 15 when tiling, which is the pixel read below.
    ASSERT_TRUE(dimple__b__PZ12IMAGE_BUFFERjjfjb(&tiled, 0, 8, 4.0f, 100, true));
    ASSERT_TRUE(dimple__b__PZ12IMAGE_BUFFERjjfjb(&plain, 0, 8, 4.0f, 100, false));
    // A grey image has one byte per pixel, so the index is y * 16 + x. The 16 is the width of
    // these two buffers; the lambda does not fit other sizes.
    auto at = [](const Buffer& buffer, int x, int y) { return buffer.pixels()[static_cast<size_t>(y) * 16 + x]; };
    EXPECT_GT(at(tiled, 15, 8), 0);
    EXPECT_EQ(at(plain, 15, 8), 0);
    // Column 1 lies inside the picture on the dimple's own side, so tiling must make no difference
    // there.
    EXPECT_EQ(at(tiled, 1, 8), at(plain, 1, 8));
}

}  // namespace

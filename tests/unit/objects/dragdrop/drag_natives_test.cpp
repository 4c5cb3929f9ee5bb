// The script's drag natives without a main window, and the drag picture's pixels: rows turned top
// first and every pixel kind made red, green, blue, alpha.
#include <gtest/gtest.h>

#include <vector>

#include "objects/dragdrop/drag_natives.h"
#include "platform/window/window_manager.h"

namespace {

TEST(DragNatives, WithoutMainWindowEveryCallAnswersMinusOne) {
    ASSERT_EQ(main_window(), nullptr);
    EXPECT_EQ(drag_text__i__PZ6string(nullptr), -1);
    EXPECT_EQ(set_drag_image__i__PZ12image_source(nullptr), -1);
    EXPECT_EQ(set_drag_description__i__PZ6string(nullptr), -1);
}

TEST(DragNatives, AWindowWithoutToolkitWindowStartsNoDragAndKeepsNoPicture) {
    WindowManager window(WINDOW_REGULAR);
    set_main_window(&window);
    EXPECT_EQ(drag_text__i__PZ6string(nullptr), 0) << "a main window: 0, even when no drag can start";
    EXPECT_EQ(set_drag_image__i__PZ12image_source(nullptr), 0);
    EXPECT_FALSE(window.drag_source_state().made);
    set_main_window(nullptr);
}

TEST(DragImage, PixelsOfEveryKindComeOutTopRowFirstAsRgba) {
    // Two pixels wide, two rows high; stored rows run from the bottom of the picture.
    struct Case {
        uint32_t kind;
        std::vector<uint8_t> stored;  // bottom row, then top row
        std::vector<uint8_t> rgba;    // top row, then bottom row
    };
    const Case cases[] = {
        {IMAGE_GREY, {1, 2, 3, 4}, {3, 3, 3, 255, 4, 4, 4, 255, 1, 1, 1, 255, 2, 2, 2, 255}},
        {IMAGE_RGB,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255}},
        {IMAGE_BGR,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
        {IMAGE_RGBA,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels = c.stored;
        ImageData image;
        ASSERT_TRUE(image.init(c.kind, 2, 2, pixels.data()));
        EXPECT_EQ(drag_image_rgba(&image), c.rgba) << "kind " << c.kind;
    }
    ImageData unknown;
    unknown.kind = 9;
    unknown.width = unknown.height = 1;
    uint8_t byte = 0;
    unknown.pixels = &byte;
    EXPECT_TRUE(drag_image_rgba(&unknown).empty());
    EXPECT_TRUE(drag_image_rgba(nullptr).empty());
}

}  // namespace

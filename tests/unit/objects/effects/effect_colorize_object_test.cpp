// effect_colorize: the colourised copy of its source, pulled through the source's own refresh,
// remade when the source's size changes, and chains that lead back to a buffer end.
#include "objects/effects/effect_colorize_object.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/images/colour_effects.h"

namespace {

// An RGB picture of a grey ramp.
ImageData* ramp(int32_t width, int32_t height) {
    auto* picture = new ImageData;
    EXPECT_TRUE(picture->init(2, width, height));
    for (int32_t i = 0; i < picture->byte_length; ++i) picture->pixels[i] = static_cast<uint8_t>(i * 7);
    return picture;
}

int g_source_refreshes = 0;
void count_refresh(void*) { ++g_source_refreshes; }

TEST(EffectColorize, ItHoldsAColourisedCopyOfItsSourceAndStampsIt) {
    effect_colorize fx;
    C1__v__PZ15effect_colorize(&fx);
    EXPECT_EQ(fx.base.PARAM, &fx);
    EXPECT_EQ(fx.base.UPDATE_CALLBACK, effect_colorize_update);
    EXPECT_EQ(fx.image_in, nullptr);
    fx.base.UPDATE_CALLBACK(fx.base.PARAM);  // no source: nothing
    EXPECT_EQ(fx.base.IMAGE_OUT, nullptr);
    EXPECT_EQ(fx.base.UPDATED, 0u);

    image_buffer source;
    image_buffer_construct(&source);
    source.UPDATE_CALLBACK = count_refresh;
    fx.image_in = &source;
    g_source_refreshes = 0;
    fx.base.UPDATE_CALLBACK(fx.base.PARAM);
    EXPECT_EQ(g_source_refreshes, 1) << "the source is pulled first";
    EXPECT_EQ(fx.base.IMAGE_OUT, nullptr) << "the source has no picture";

    image_buffer_set_image(&source, ramp(6, 3));
    fx.base.UPDATE_CALLBACK(fx.base.PARAM);
    ASSERT_NE(fx.base.IMAGE_OUT, nullptr);
    ImageData* expected = image_data_clone(*source.IMAGE_OUT);
    image_colorize(*expected);
    EXPECT_EQ(std::memcmp(fx.base.IMAGE_OUT->pixels, expected->pixels, expected->byte_length), 0);
    EXPECT_NE(std::memcmp(fx.base.IMAGE_OUT->pixels, source.IMAGE_OUT->pixels, expected->byte_length), 0)
            << "the source keeps its own pixels";
    EXPECT_NE(fx.base.UPDATED, 0u);
    EXPECT_EQ(fx.base.native.x, 6.0f);
    image_data_destroy(expected);

    // Another size: the copy is remade at it.
    image_buffer_set_image(&source, ramp(4, 5));
    fx.base.UPDATE_CALLBACK(fx.base.PARAM);
    EXPECT_EQ(fx.base.IMAGE_OUT->width, 4);
    EXPECT_EQ(fx.base.IMAGE_OUT->height, 5);

    D1__v__PZ15effect_colorize(&fx);
    image_buffer_destroy(&source);
}

TEST(EffectColorize, BuffersThatFeedEachOtherEndInsteadOfRecursing) {
    effect_colorize a, b;
    C1__v__PZ15effect_colorize(&a);
    C1__v__PZ15effect_colorize(&b);
    a.image_in = &b.base;
    b.image_in = &a.base;
    a.base.UPDATE_CALLBACK(a.base.PARAM);  // returns: neither has a picture
    EXPECT_EQ(a.base.IMAGE_OUT, nullptr);
    a.image_in = &a.base;
    image_buffer_set_image(&a.base, ramp(2, 2));
    a.base.UPDATE_CALLBACK(a.base.PARAM);  // its own source: colourises its own picture once
    EXPECT_NE(a.base.IMAGE_OUT, nullptr);
    D1__v__PZ15effect_colorize(&a);
    D1__v__PZ15effect_colorize(&b);
}

}  // namespace

// PictureScene: a test layer whose pictures load through the process's asset caches into a texture
// manager on a RecordingRenderer, with a scratch folder to write picture files into. Every cache is
// emptied and the previous renderer and texture manager come back at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "helpers/layer_fixture.h"
#include "helpers/recording_renderer.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "host/assets/asset_caches.h"
#include "renderers/renderer.h"
#include "support/images/image_data.h"
#include "support/images/png_codec.h"

class PictureScene : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        ASSERT_TRUE(process_asset_caches());
        previous_manager = process_texture_manager();
        previous_renderer = active_renderer();
        set_process_texture_manager(&manager);
        set_active_renderer(&renderer);
    }
    void TearDown() override {
        AssetCaches* caches = process_asset_caches();
        caches->image_cache.stop();
        caches->texture_cache.clear();
        caches->image_cache.clear();
        caches->file_cache.clear();
        set_active_renderer(previous_renderer);
        set_process_texture_manager(previous_manager);
        LayerFixture::TearDown();
    }

    // Writes an opaque grey RGB PNG of the size into the scratch folder; its path.
    std::string grey_png(const std::string& name, int32_t width, int32_t height) {
        ImageData picture;
        EXPECT_TRUE(picture.init(IMAGE_RGB, width, height));
        for (int32_t i = 0; i < picture.byte_length; ++i) picture.pixels[i] = 128;
        const std::string path = folder.file(name);
        EXPECT_EQ(encode_png(path.c_str(), picture), 0);
        picture.release_pixels();
        return path;
    }

    ScratchFolder folder;
    ScriptStrings text;
    RecordingRenderer renderer;
    TextureManager manager{&renderer};
    TextureManager* previous_manager = nullptr;
    Renderer* previous_renderer = nullptr;
};

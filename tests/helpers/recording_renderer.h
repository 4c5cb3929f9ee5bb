// RecordingRenderer: a renderer without a device whose textures are plain records; it keeps every
// upload (rectangle and bytes) and counts texture creations and releases, so texture-manager tests
// can check what reached the device. Its limits and preferences are fields the test sets.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "renderers/null_renderer.h"

class RecordingRenderer : public NullRenderer {
public:
    struct Upload {
        Texture* texture;
        int32_t x, y, width, height;
        std::vector<uint8_t> bytes;
    };

    RecordingRenderer() : NullRenderer(nullptr, 640, 480) {}

    Texture* create_texture(uint32_t kind, uint32_t flags, int32_t width, int32_t height) override {
        if (!can_create) return nullptr;
        ++created;
        return new Texture(kind, flags, width, height);
    }
    int32_t release_texture(Texture*) override {
        ++released;
        return 0;
    }
    int32_t realize_texture(Texture*) override {
        ++realized;
        return 0;
    }
    int32_t update_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                           const void* pixels) override {
        const auto* p = static_cast<const uint8_t*>(pixels);
        const size_t size = static_cast<size_t>(width) * height * texture->bytes_per_pixel;
        uploads.push_back({texture, x, y, width, height, std::vector<uint8_t>(p, p + size)});
        return 0;
    }
    // Every texel reads back as the byte fill.
    int32_t read_texture(Texture* texture, int32_t, int32_t, int32_t width, int32_t height,
                         void* destination) override {
        std::memset(destination, fill, static_cast<size_t>(width) * height * texture->bytes_per_pixel);
        return 0;
    }
    bool prefers_dedicated_textures() override { return dedicated; }
    int32_t max_texture_size() override { return max_size; }

    bool can_create = true;
    bool dedicated = false;
    int32_t max_size = 4096;
    uint8_t fill = 0x7F;
    int32_t created = 0, released = 0, realized = 0;
    std::vector<Upload> uploads;
};

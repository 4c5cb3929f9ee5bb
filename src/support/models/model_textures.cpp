// The installed texture factory of the model loaders.
#include "support/models/model_textures.h"

#include <atomic>

namespace {

std::atomic<ModelTextureFactory> g_factory{nullptr};

}  // namespace

ModelTextureFactory set_model_texture_factory(ModelTextureFactory factory) { return g_factory.exchange(factory); }

// The pointer is loaded once, so a swap between the null test and the call cannot turn a tested
// factory into null.
std::shared_ptr<ModelTexture> model_make_texture(const std::u16string& path, texture* slot) {
    ModelTextureFactory factory = g_factory.load();
    return factory ? factory(path, slot) : nullptr;
}

// Model textures as texture_2d records that own their region for as long as the model keeps them.
#include "objects/gpu/model_texture_loader.h"

#include "objects/gpu/texture_objects.h"

namespace {

struct LoadedModelTexture : ModelTexture {
    texture_2d record{};
    LoadedModelTexture() { texture_2d_init(&record); }
    ~LoadedModelTexture() override { texture_2d_release(&record); }
    LoadedModelTexture(const LoadedModelTexture&) = delete;
    LoadedModelTexture& operator=(const LoadedModelTexture&) = delete;
};

}  // namespace

std::shared_ptr<ModelTexture> make_model_texture(const std::u16string& path, texture* slot) {
    auto made = std::make_shared<LoadedModelTexture>();
    texture_2d_load_file(&made->record, path);
    if (!made->record.base.TEXTURE) return nullptr;
    slot->TEXTURE = made->record.base.TEXTURE;
    slot->has_mipmaps = made->record.base.has_mipmaps;
    return made;
}

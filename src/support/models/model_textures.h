// The textures a model loader makes for its materials' texture slots.
//
// Loading an image into a device texture belongs to the texture objects, which sit above the model
// code; the runtime's wiring installs their factory here when the library loads. Until one is
// installed no texture is made and the slots keep their defaults. The factory is set before any
// model loads and only read afterwards (tests swap it for their own and put the wired one back).
#pragma once

#include <memory>
#include <string>

struct texture;

// A texture a loader made: whatever owns the device texture that a material's slot refers to. The
// model keeps it alive as long as a material may refer to it.
class ModelTexture {
public:
    virtual ~ModelTexture() = default;
};

// Makes a texture from the image file at path and copies its texture record into slot; null when no
// texture could be made (the slot then keeps whatever the attempt left in it).
using ModelTextureFactory = std::shared_ptr<ModelTexture> (*)(const std::u16string& path, texture* slot);

// Installs the factory (null: none) and answers the one it replaces.
ModelTextureFactory set_model_texture_factory(ModelTextureFactory factory);
// The installed factory's texture for path into slot; null without a factory.
std::shared_ptr<ModelTexture> model_make_texture(const std::u16string& path, texture* slot);

// The textures of models' materials (a BZ3 file's texture names, an imported model's texture
// slots): each a texture_2d record loaded from its picture file through the file cache, as a
// script's texture_2d loads, so a picture in a package or at an address is found as well.
#pragma once

#include <memory>
#include <string>

#include "support/models/model_textures.h"

// The model loaders' texture factory: loads the picture at path into a texture of its own and
// points the slot at its device texture (with its mipmaps flag); null, and the slot untouched, when
// the picture does not load. Runs where textures may be uploaded (the main thread).
std::shared_ptr<ModelTexture> make_model_texture(const std::u16string& path, texture* slot);

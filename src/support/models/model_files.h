// Choosing the model reader and writer by a file name's extension (compared without regard to case).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Model;

// ".b3d" and ".bz3" go to the BZ3 reader, every other extension to the Assimp import; a path without
// an extension loads nothing. Null when no model came of the bytes.
std::unique_ptr<Model> load_model_by_extension(const std::u16string& path, const uint8_t* bytes, size_t count);
// ".b3d" and ".bz3" are written by the BZ3 writer (0, or -1 when the file cannot be written). Without
// an extension nothing is written and the answer is 0; any other extension logs "not supported." and
// answers -1.
int32_t mesh_save_as(const std::u16string& path, const Model& model);

// Importing models in the formats Assimp reads: the scene is post-processed into pre-transformed
// triangle meshes with normals and tangents and becomes one material per scene material and one mesh
// component per triangle mesh. Skeletons, animations, cameras, lights and the node tree are not taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Model;

// A new model from the file at path, or null (logged) when Assimp does not know the extension or
// cannot read the file. A path that names a file on disk is read from there (so files it refers to,
// such as an OBJ's material library, are found beside it); any other path (a resource in a package,
// an address, a name whose disk spelling differs in case) is read from the given bytes, with the
// extension telling the format, and then no other file is opened.
std::unique_ptr<Model> model_import(const std::u16string& path, const uint8_t* bytes, size_t count);

// The Assimp import: reading, post-processing, and the scene's materials and meshes into a Model.
#include "support/models/model_assimp.h"

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "renderers/mesh_records.h"
#include "support/core/error_log.h"
#include "support/core/symbol_names.h"
#include "support/core/text_codecs.h"
#include "support/models/model.h"
#include "support/models/model_side_files.h"
#include "support/models/model_textures.h"
#include "support/text/path_text.h"

namespace {

// Turns a file that Assimp can parse into a Model: the importer post-processes the scene, the
// materials are appended, and each usable mesh then becomes a component with 16-bit indices.
// Materials come before meshes because read_mesh looks its material up by scene index in
// model.materials. When the path is no regular file and bytes were given, Assimp parses those
// bytes, and its requests for further files go through ModelFolderFiles and SideFileStream. The
// same decision governs how texture names are resolved. The importer owns the scene, so all that
// is kept is copied out before model_import returns.
constexpr unsigned kPostProcess = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                                  aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                  aiProcess_SplitLargeMeshes | aiProcess_PreTransformVertices |
                                  aiProcess_RemoveRedundantMaterials | aiProcess_SortByPType |
                                  aiProcess_OptimizeMeshes;
// Pins the combined value, so that a change to the list above or to Assimp's own flag values stops
// the build.
static_assert(kPostProcess == 0x002091CB);

// A file Assimp reads from memory: the whole side file, read once.
class SideFileStream : public Assimp::IOStream {
public:
    explicit SideFileStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    // Counts whole items as fread does. With 10 bytes left, size 4 and count 5, it copies 2 items
    // (8 bytes), returns 2 and leaves the last 2 bytes unread.
    size_t Read(void* buffer, size_t size, size_t count) override {
        // Keeps the division below from dividing by zero.
        if (size == 0) return 0;
        // The subtraction cannot wrap, because Read and Seek both keep at_ at or below the
        // buffer's size.
        const size_t items = std::min(count, (bytes_.size() - at_) / size);
        std::memcpy(buffer, bytes_.data() + at_, items * size);
        at_ += items * size;
        return items;
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    // As Assimp's own memory streams: from the end, the offset counts back.
    aiReturn Seek(size_t offset, aiOrigin origin) override {
        if (origin == aiOrigin_END) {
            // An offset of 10 in a 100-byte file lands on 90; one larger than the file fails and
            // leaves the position as it was.
            if (offset > bytes_.size()) return aiReturn_FAILURE;
            at_ = bytes_.size() - offset;
            return aiReturn_SUCCESS;
        }
        const size_t base = origin == aiOrigin_CUR ? at_ : 0;
        // Comparing with the bytes left, rather than adding first, keeps base + offset from
        // overflowing. An offset equal to the bytes left is allowed and puts the position at the
        // end. A negative step passed as size_t becomes huge and fails here.
        if (offset > bytes_.size() - base) return aiReturn_FAILURE;
        at_ = base + offset;
        return aiReturn_SUCCESS;
    }
    size_t Tell() const override { return at_; }
    size_t FileSize() const override { return bytes_.size(); }
    void Flush() override {}

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

// The file system Assimp sees while it reads a model from memory (a package's or an address's):
// only the files the model names inside its own folder, read through the side-file reader, so
// that such a model cannot make it open other files of this machine.
class ModelFolderFiles : public Assimp::IOSystem {
public:
    explicit ModelFolderFiles(std::u16string folder) : folder_(std::move(folder)) {}
    // Reads the whole file and discards it, so the answer comes from the same reader and the same
    // folder rule as Open, at the cost of a full read per query.
    bool Exists(const char* name) const override {
        std::vector<uint8_t> bytes;
        return read_model_side_file(folder_, utf8_to_wide(name, std::strlen(name)), &bytes);
    }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* name, const char* mode) override {
        // Refuses each mode that could write: "r" and "rb" pass, while "w", "a" and "r+" give
        // null.
        if (std::strpbrk(mode, "wa+")) return nullptr;
        std::vector<uint8_t> bytes;
        if (!read_model_side_file(folder_, utf8_to_wide(name, std::strlen(name)), &bytes)) return nullptr;
        // Ownership goes to Assimp, which hands the stream back through Close, where it is
        // deleted.
        return new SideFileStream(std::move(bytes));
    }
    void Close(Assimp::IOStream* stream) override { delete stream; }

private:
    std::u16string folder_;
};

// A colour channel in 0..1 as a byte: truncated(channel x 255), clamped (NaN: 0).
uint32_t channel_byte(float channel) {
    // 0.5 gives 127.5 and so 127. NaN fails both comparisons and falls through to 0, as negative
    // values do, so the cast only sees values from 1 to below 255; converting an out-of-range
    // float to an integer would be undefined.
    float scaled = channel * 255.0f;
    if (scaled >= 255.0f) return 255;
    if (scaled >= 1.0f) return static_cast<uint32_t>(scaled);
    return 0;
}

// Directories and devices do not count as files here, and a symbolic link is judged by its target.
bool is_disk_file(const std::string& utf8_path) {
    struct stat info;
    return ::stat(utf8_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The first texture of the listed types that has a path, made into the slot. A model read from
// memory (a package's or an address's) names its pictures inside its own folder only.
void load_slot(Model& model, const aiMaterial* source, std::initializer_list<aiTextureType> types,
               const std::u16string& folder, bool in_folder_only, texture* slot) {
    // The order of the types is an order of preference. The first one with a path settles the
    // slot, even if no texture can be made from it.
    for (aiTextureType type : types) {
        aiString path;
        // Only the first texture of a type (index 0) is considered.
        if (aiGetMaterialTexture(source, type, 0, &path) != AI_SUCCESS || path.length == 0) continue;
        const std::u16string name = utf8_to_wide(path.C_Str(), path.length);
        const std::u16string full = in_folder_only ? model_side_file_path(folder, name) : folder + u"/" + name;
        // Only the in-folder lookup can give an empty path, since the other form contains at least
        // the slash. The slot is then left alone and later types are not tried.
        if (full.empty()) return;
        // The slot is filled through the pointer, while the Model keeps a share of the ownership
        // of the texture.
        if (std::shared_ptr<ModelTexture> made = model_make_texture(full, slot)) model.textures.push_back(made);
        return;
    }
}

void read_materials(const aiScene& scene, const std::u16string& folder, bool in_folder_only, Model& model) {
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        const aiMaterial* source = scene.mMaterials[i];
        std::shared_ptr<material> m = model_new_material();
        m->normalize_normals = true;
        aiColor4D diffuse;
        // Packs red into the top byte and sets the low alpha byte to 0xFF whatever the source's
        // alpha: (1, 0.5, 0) becomes 0xFF7F00FF. A material without a diffuse colour becomes
        // opaque white.
        if (aiGetMaterialColor(source, AI_MATKEY_COLOR_DIFFUSE, &diffuse) == AI_SUCCESS)
            m->diffuse = channel_byte(diffuse.r) << 24 | channel_byte(diffuse.g) << 16 | channel_byte(diffuse.b) << 8 |
                         0xFF;
        else
            m->diffuse = 0xFFFFFFFF;
        load_slot(model, source, {aiTextureType_DIFFUSE}, folder, in_folder_only, &m->texture0);
        load_slot(model, source, {aiTextureType_AMBIENT, aiTextureType_LIGHTMAP}, folder, in_folder_only, &m->texture1);
        // Height comes before displacement as a fallback because Assimp reports the bump maps of
        // some formats, OBJ among them, as height textures.
        load_slot(model, source, {aiTextureType_NORMALS, aiTextureType_HEIGHT, aiTextureType_DISPLACEMENT}, folder,
                  in_folder_only, &m->texture2);
        load_slot(model, source, {aiTextureType_SHININESS, aiTextureType_SPECULAR}, folder, in_folder_only,
                  &m->texture3);
        aiString name;
        if (aiGetMaterialString(source, AI_MATKEY_NAME, &name) == AI_SUCCESS)
            m->base.NAMEREF = symbol_id(name.C_Str());
        // Appended on every pass, even when textures or the name are absent, so that position i
        // here stays equal to the scene's material index i.
        model.materials.push_back(std::move(m));
    }
    log_printf(LOG_INFO, "Materials loaded");
}

// Appends the mesh as a component; false when it holds no triangle or too many vertices to index.
bool read_mesh(const aiMesh& mesh, Model& model) {
    // With 65535 vertices the highest index is 65534, which fits the 16-bit index list.
    if (mesh.mNumVertices == 0 || mesh.mNumVertices > 65535) return false;
    std::vector<uint16_t> indices;
    // Widened before multiplying, so that the product is not computed in 32 bits.
    indices.reserve(static_cast<size_t>(mesh.mNumFaces) * 3);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices < 3) continue;  // points and lines: nothing to draw as triangles
        bool inside = true;
        // All three corners are checked before any is stored, so a bad face is dropped whole and
        // the list stays a multiple of three.
        for (int k = 0; k < 3; ++k) inside = inside && face.mIndices[k] < mesh.mNumVertices;
        if (!inside) continue;
        for (int k = 0; k < 3; ++k) indices.push_back(static_cast<uint16_t>(face.mIndices[k]));
    }
    if (indices.empty()) return false;
    // Zeroed at the start, so attributes the mesh lacks stay 0.
    std::vector<vertex> vertices(mesh.mNumVertices, vertex{});
    // Only the first set of texture coordinates and of colours is used; either pointer is null
    // when the mesh has none.
    const aiVector3D* uvs = mesh.mTextureCoords[0];
    const aiColor4D* colours = mesh.mColors[0];
    const bool frame = mesh.mTangents && mesh.mBitangents;
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        vertex& v = vertices[i];
        v.position = vec3{mesh.mVertices[i].x, mesh.mVertices[i].y, mesh.mVertices[i].z};
        if (uvs) v.uv = vec2{uvs[i].x, uvs[i].y};
        if (mesh.mNormals) v.normal = vec3{mesh.mNormals[i].x, mesh.mNormals[i].y, mesh.mNormals[i].z};
        if (frame) {
            v.tangent = vec3{mesh.mTangents[i].x, mesh.mTangents[i].y, mesh.mTangents[i].z};
            v.binormal = vec3{mesh.mBitangents[i].x, mesh.mBitangents[i].y, mesh.mBitangents[i].z};
        }
        // Unlike the material's diffuse colour, the alpha here comes from the mesh. Vertices
        // without colours are opaque white.
        v.color = colours ? channel_byte(colours[i].r) << 24 | channel_byte(colours[i].g) << 16 |
                                channel_byte(colours[i].b) << 8 | channel_byte(colours[i].a)
                          : 0xFFFFFFFF;
    }
    mesh_component* component = model.add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    if (!component) return false;
    // Comes after the component is added, because the normals are calculated on the model and not
    // on the local vertex list.
    if (!mesh.mNormals) {
        log_printf(LOG_ERROR, "This should never happen, at the end of assimp model create.");
        model.calc_face_normals();
    }
    // An index beyond the list leaves the component with the material it was created with.
    if (mesh.mMaterialIndex < model.materials.size())
        material_copy(&component->material, model.materials[mesh.mMaterialIndex].get());
    return true;
}

}  // namespace

std::unique_ptr<Model> model_import(const std::u16string& path, const uint8_t* bytes, size_t count) {
    // The extension keeps its leading dot, which IsExtensionSupported accepts and the format hint
    // further down skips.
    size_t dot = path_extension(path);
    std::string extension = dot == std::u16string::npos ? std::string() : wide_to_utf8_string(path.substr(dot));
    Assimp::Importer importer;
    if (extension.empty() || !importer.IsExtensionSupported(extension)) {
        log_printf(LOG_ERROR, "File type not supported for assimp loader.");
        return nullptr;
    }
    log_printf(LOG_INFO, "Loading model with assimp.");
    // Must be set before reading, since post-processing runs inside the read. The vertex limit
    // equals the one in read_mesh, so a larger mesh is split into pieces that pass there instead
    // of being dropped.
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, 65535);
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_TRIANGLE_LIMIT, 65535);
    importer.SetPropertyInteger(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 80);

    const std::string utf8_path = wide_to_utf8_string(path);
    const std::u16string folder = path_directory(path_to_forward_slashes(path));
    const aiScene* scene = nullptr;
    // A regular file on disk wins over the given bytes. Without bytes the disk is tried even if
    // the check failed, so that Assimp supplies the error text.
    const bool from_disk = is_disk_file(utf8_path) || !bytes;
    try {
        if (from_disk) {
            scene = importer.ReadFile(utf8_path, kPostProcess);
        } else {
            // The importer takes ownership of the handler and deletes it.
            importer.SetIOHandler(new ModelFolderFiles(folder));
            // The hint is the extension without its dot: ".obj" is passed as "obj".
            scene = importer.ReadFileFromMemory(bytes, count, kPostProcess, extension.c_str() + 1);
        }
    } catch (...) {
        scene = nullptr;
    }
    if (!scene) {
        log_printf(LOG_ERROR, "ASSIMP failed: %s", importer.GetErrorString());
        return nullptr;
    }
    log_printf(LOG_INFO, "ASSIMP loading finished.");
    auto model = std::make_unique<Model>();
    read_materials(*scene, folder, !from_disk, *model);
    for (unsigned k = 0; k < scene->mNumMeshes; ++k) {
        log_printf(LOG_INFO, "Loading component %d of %d", static_cast<int>(k + 1), static_cast<int>(scene->mNumMeshes));
        // The result is ignored on purpose of the loop: a skipped mesh adds no component and the
        // import goes on, so a returned model can have no components at all.
        read_mesh(*scene->mMeshes[k], *model);
    }
    log_printf(LOG_INFO, "Model load complete");
    return model;
}

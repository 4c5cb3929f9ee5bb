// The Assimp import: reading, post-processing, and the scene's materials and meshes into a Model.
#include "support/models/model_assimp.h"

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/stat.h>

#include <vector>

#include "renderers/mesh_records.h"
#include "support/core/error_log.h"
#include "support/core/symbol_names.h"
#include "support/core/text_codecs.h"
#include "support/models/model.h"
#include "support/models/model_textures.h"
#include "support/text/path_text.h"

namespace {

constexpr unsigned kPostProcess = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                                  aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                  aiProcess_SplitLargeMeshes | aiProcess_PreTransformVertices |
                                  aiProcess_RemoveRedundantMaterials | aiProcess_SortByPType |
                                  aiProcess_OptimizeMeshes;
static_assert(kPostProcess == 0x002091CB);

// The file system Assimp sees while it reads from memory: no file at all, so that a model from a
// package or an address cannot make it open files of this machine.
class NoFiles : public Assimp::IOSystem {
public:
    bool Exists(const char*) const override { return false; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char*, const char*) override { return nullptr; }
    void Close(Assimp::IOStream* stream) override { delete stream; }
};

// A colour channel in 0..1 as a byte: truncated(channel x 255), clamped (NaN: 0).
uint32_t channel_byte(float channel) {
    float scaled = channel * 255.0f;
    if (scaled >= 255.0f) return 255;
    if (scaled >= 1.0f) return static_cast<uint32_t>(scaled);
    return 0;
}

bool is_disk_file(const std::string& utf8_path) {
    struct stat info;
    return ::stat(utf8_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The first texture of the listed types that has a path, made into the slot.
void load_slot(Model& model, const aiMaterial* source, std::initializer_list<aiTextureType> types,
               const std::u16string& folder, texture* slot) {
    for (aiTextureType type : types) {
        aiString path;
        if (aiGetMaterialTexture(source, type, 0, &path) != AI_SUCCESS || path.length == 0) continue;
        std::u16string full = folder + u"/" + utf8_to_wide(path.C_Str(), path.length);
        if (std::shared_ptr<ModelTexture> made = model_make_texture(full, slot)) model.textures.push_back(made);
        return;
    }
}

void read_materials(const aiScene& scene, const std::u16string& folder, Model& model) {
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        const aiMaterial* source = scene.mMaterials[i];
        std::shared_ptr<material> m = model_new_material();
        m->normalize_normals = true;
        aiColor4D diffuse;
        if (aiGetMaterialColor(source, AI_MATKEY_COLOR_DIFFUSE, &diffuse) == AI_SUCCESS)
            m->diffuse = channel_byte(diffuse.r) << 24 | channel_byte(diffuse.g) << 16 | channel_byte(diffuse.b) << 8 |
                         0xFF;
        else
            m->diffuse = 0xFFFFFFFF;
        load_slot(model, source, {aiTextureType_DIFFUSE}, folder, &m->texture0);
        load_slot(model, source, {aiTextureType_AMBIENT, aiTextureType_LIGHTMAP}, folder, &m->texture1);
        load_slot(model, source, {aiTextureType_NORMALS, aiTextureType_HEIGHT, aiTextureType_DISPLACEMENT}, folder,
                  &m->texture2);
        load_slot(model, source, {aiTextureType_SHININESS, aiTextureType_SPECULAR}, folder, &m->texture3);
        aiString name;
        if (aiGetMaterialString(source, AI_MATKEY_NAME, &name) == AI_SUCCESS)
            m->base.NAMEREF = symbol_id(name.C_Str());
        model.materials.push_back(std::move(m));
    }
    log_printf(LOG_INFO, "Materials loaded");
}

// Appends the mesh as a component; false when it holds no triangle or too many vertices to index.
bool read_mesh(const aiMesh& mesh, Model& model) {
    if (mesh.mNumVertices == 0 || mesh.mNumVertices > 65535) return false;
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(mesh.mNumFaces) * 3);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices < 3) continue;  // points and lines: nothing to draw as triangles
        bool inside = true;
        for (int k = 0; k < 3; ++k) inside = inside && face.mIndices[k] < mesh.mNumVertices;
        if (!inside) continue;
        for (int k = 0; k < 3; ++k) indices.push_back(static_cast<uint16_t>(face.mIndices[k]));
    }
    if (indices.empty()) return false;
    std::vector<vertex> vertices(mesh.mNumVertices, vertex{});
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
        v.color = colours ? channel_byte(colours[i].r) << 24 | channel_byte(colours[i].g) << 16 |
                                channel_byte(colours[i].b) << 8 | channel_byte(colours[i].a)
                          : 0xFFFFFFFF;
    }
    mesh_component* component = model.add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    if (!component) return false;
    if (!mesh.mNormals) {
        log_printf(LOG_ERROR, "This should never happen, at the end of assimp model create.");
        model.calc_face_normals();
    }
    if (mesh.mMaterialIndex < model.materials.size())
        material_copy(&component->material, model.materials[mesh.mMaterialIndex].get());
    return true;
}

}  // namespace

std::unique_ptr<Model> model_import(const std::u16string& path, const uint8_t* bytes, size_t count) {
    size_t dot = path_extension(path);
    std::string extension = dot == std::u16string::npos ? std::string() : wide_to_utf8_string(path.substr(dot));
    Assimp::Importer importer;
    if (extension.empty() || !importer.IsExtensionSupported(extension)) {
        log_printf(LOG_ERROR, "File type not supported for assimp loader.");
        return nullptr;
    }
    log_printf(LOG_INFO, "Loading model with assimp.");
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, 65535);
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_TRIANGLE_LIMIT, 65535);
    importer.SetPropertyInteger(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 80);

    const std::string utf8_path = wide_to_utf8_string(path);
    const aiScene* scene = nullptr;
    try {
        if (is_disk_file(utf8_path) || !bytes) {
            scene = importer.ReadFile(utf8_path, kPostProcess);
        } else {
            importer.SetIOHandler(new NoFiles);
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
    const std::u16string folder = path_directory(path_to_forward_slashes(path));
    read_materials(*scene, folder, *model);
    for (unsigned k = 0; k < scene->mNumMeshes; ++k) {
        log_printf(LOG_INFO, "Loading component %d of %d", static_cast<int>(k + 1), static_cast<int>(scene->mNumMeshes));
        read_mesh(*scene->mMeshes[k], *model);
    }
    log_printf(LOG_INFO, "Model load complete");
    return model;
}

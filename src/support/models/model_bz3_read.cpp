// Reading BZ3 files: the skeleton, the materials and the geometry into a Model.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "renderers/mesh_records.h"
#include "support/core/error_log.h"
#include "support/models/bz3_stream.h"
#include "support/models/model.h"
#include "support/models/model_bz3.h"
#include "support/models/model_textures.h"
#include "support/text/path_text.h"

namespace {

// Smallest encodings, used to refuse counts the remaining bytes cannot hold.
constexpr size_t kMinBone0 = 4 + 4 + 4 + 12 + 16 + 4 + 4;  // two empty names, reserved, rest pose, two key counts
// The smallest case is a bone flagged as not animated, whose record ends right after the flag.
constexpr size_t kMinBone1 = 4 + 4 + 2;                    // two empty names and the flag
constexpr size_t kMinMaterial = 4 + 64 + 8 + 8 + 4;        // name, colours, two reals, two texture names
constexpr size_t kMinMesh = 4 + 4 + 4 + 4 + 4;             // name, reserved, material, vertex and triangle counts
// Four skipped bytes, position, texture coordinates and the weight count: 26 bytes for a vertex
// without weights.
constexpr size_t kMinVertex = 4 + 12 + 8 + 2;
// Four skipped bytes and three corners of a 2-byte index and a 12-byte normal: 46 bytes.
constexpr size_t kMinTriangle = 4 + 3 * (2 + 12);

// A key frame stored as a real, truncated to int32 (clamped; NaN gives 0).
int32_t frame_from_real(float frame) {
    // NaN is the one value not equal to itself. It needs its own exit because it would fail both
    // range tests below and reach the cast.
    if (!(frame == frame)) return 0;
    // 2147483520 is the largest float below 2^31, so each value at or above it is clamped and the
    // cast below stays within range.
    if (frame >= 2147483520.0f) return INT32_MAX;
    if (frame <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(frame);
}

// Separate statements fix the reading order x, y, z, w; as arguments of one call, the reads could
// happen in any order.
quat read_quat(Bz3Reader& r) {
    quat q;
    q.x = r.real();
    q.y = r.real();
    q.z = r.real();
    q.w = r.real();
    return q;
}

// The frame of a layout-1 key record, past the optional values its flags announce.
int32_t read_key_frame(Bz3Reader& r) {
    int32_t frame = r.i32();
    uint16_t flags = r.u16();
    // Each of the five low flag bits announces one 4-byte value: flags 0x5 skip 8 bytes. Higher
    // bits are ignored.
    for (uint16_t bit = 0x1; bit <= 0x10; bit <<= 1)
        if (flags & bit) r.skip(4);
    return frame;
}

// A key list: a count, then per key its frame (a real in layout 0, a key record in layout 1) and a
// value of value_size bytes read by read_value. Raises the frame count to every key's frame.
template <typename Track, typename ReadValue>
void read_keys(Bz3Reader& r, bool layout1, size_t value_size, std::vector<Track>* keys, int32_t* frame_count,
               ReadValue read_value) {
    uint32_t count = r.u32();
    // Checked before reserving, so a false count cannot cause a huge allocation. The size per key
    // is a minimum, since the optional values of a layout 1 key are not counted.
    r.require_items(count, (layout1 ? 4 + 2 : 4) + value_size);
    keys->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Track key;
        // The frame must be read before the value, as both advance the same reader.
        key.frame = layout1 ? read_key_frame(r) : frame_from_real(r.real());
        key.value = read_value(r);
        // The maximum is shared by all key lists of all bones. It starts at 0, so negative frames
        // never lower it.
        if (key.frame > *frame_count) *frame_count = key.frame;
        keys->push_back(key);
    }
}

// Wraps the member function so that it can be passed to read_keys in the same way as read_quat.
vec3 read_vec3(Bz3Reader& r) { return r.vec3_value(); }

void read_skeleton(const std::vector<uint8_t>& data, Bz3Skeleton* out) {
    // An empty chunk is accepted and leaves the defaults: layout -1, no bones.
    if (data.empty()) return;
    Bz3Reader r(data);
    const uint16_t layout = r.u16();
    out->layout = layout;
    out->motion_kind = layout == 0 ? 2 : layout == 1 ? 3 : layout == 2 ? 4 : 0;
    // Layout 2 and unknown layouts stop here, with the layout and motion kind set but no bones
    // read.
    if (layout != 0 && layout != 1) return;
    const bool layout1 = layout == 1;
    const uint32_t count = r.u32();
    r.require_items(count, layout1 ? kMinBone1 : kMinBone0);
    out->bones.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Bz3Bone bone;
        bone.name = r.text();
        bone.parent_name = r.text();
        if (layout1) {
            if (r.u16() != 0) {
                bone.animated = false;
                // The bone is kept although its record ends here, because vertex weights name
                // bones by their position in this list. Its pose and keys stay at their defaults.
                out->bones.push_back(std::move(bone));
                continue;
            }
            for (float& m : bone.base_matrix.m) m = r.real();
        } else {
            r.skip(4);
        }
        bone.position = r.vec3_value();
        bone.rotation = read_quat(r);
        // The lists follow one another in the file as positions, rotations and, for layout 1 only,
        // scales, so these calls cannot be reordered.
        read_keys(r, layout1, 12, &bone.position_keys, &out->frame_count, read_vec3);
        read_keys(r, layout1, 16, &bone.rotation_keys, &out->frame_count, read_quat);
        if (layout1) read_keys(r, true, 12, &bone.scale_keys, &out->frame_count, read_vec3);
        out->bones.push_back(std::move(bone));
    }
}

// Makes the texture named in the file for one slot, resolved in the model's folder.
void load_slot_texture(Model& model, const std::u16string& folder, const std::u16string& name, texture* slot,
                       bool diffuse) {
    // A missing name leaves the slot untouched and is not an error; only the diffuse slot logs it.
    if (name.empty()) {
        if (diffuse) log_printf(LOG_INFO, "No diffuse map for model");
        return;
    }
    std::u16string path = folder + u"/" + name;
    if (std::shared_ptr<ModelTexture> made = model_make_texture(path, slot)) model.textures.push_back(made);
    if (diffuse) log_wprintf(LOG_INFO, u"Using '%ls'", path.c_str());
}

void read_materials(const std::vector<uint8_t>& data, uint32_t version, const std::u16string& folder, Model& model) {
    // A file without a materials chunk is accepted; its components then keep the material they are
    // constructed with.
    if (data.empty()) return;
    Bz3Reader r(data);
    const uint32_t count = r.u32();
    r.require_items(count, kMinMaterial);
    for (uint32_t i = 0; i < count; ++i) {
        std::shared_ptr<material> m = model_new_material();
        // The records read below carry no such switches, so each material gets them turned on.
        m->lighting = m->zbuffer = m->zwrite_enable = m->backface_culling = m->normalize_normals = true;
        // The material's name is read only to move past it and is not kept.
        r.text();
        // The order of the four colours in the file; each is four reals packed into one word.
        uint32_t* colours[4] = {&m->ambient, &m->diffuse, &m->specular, &m->emissive};
        for (uint32_t* colour : colours) {
            float c[4];
            for (float& channel : c) channel = r.real();
            *colour = bz3_color_from_reals(c[0], c[1], c[2], c[3]);
        }
        m->shininess = r.real();
        m->transparency = r.real();
        load_slot_texture(model, folder, r.text(), &m->texture0, true);
        load_slot_texture(model, folder, r.text(), &m->texture1, false);
        // Only this version stores a third texture name. Reading it for another version would
        // consume the start of the next record and misplace everything after it.
        if (version == kBz3Version11) load_slot_texture(model, folder, r.text(), &m->texture2, false);
        // The position in this list is the index by which read_geometry finds the material.
        model.materials.push_back(std::move(m));
    }
}

// centre and native := the centre and size of the box around the component's vertices (0 without).
void set_component_bounds(mesh_component& c) {
    // Starts as an inside-out box, so the first vertex replaces both corners. fmin and fmax pass
    // over a NaN coordinate when the other value is a number.
    vec3 low{FLT_MAX, FLT_MAX, FLT_MAX}, high{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t v = 0; v < c.vertex_count; ++v) {
        const vec3& p = c.vertices[v].position;
        low.x = std::fmin(low.x, p.x), low.y = std::fmin(low.y, p.y), low.z = std::fmin(low.z, p.z);
        high.x = std::fmax(high.x, p.x), high.y = std::fmax(high.y, p.y), high.z = std::fmax(high.z, p.z);
    }
    // Without vertices the box is still inside out, and using it would give huge negative sizes.
    if (c.vertex_count <= 0) {
        c.centre = c.native = vec3{0, 0, 0};
        return;
    }
    // With x from -1 to 3, the centre is 1 and the size is 4.
    c.centre = vec3{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    c.native = vec3{high.x - low.x, high.y - low.y, high.z - low.z};
}

void read_geometry(const std::vector<uint8_t>& data, uint32_t bone_count, Model& model) {
    Bz3Reader r(data);
    const uint32_t mesh_count = r.u32();
    r.require_items(mesh_count, kMinMesh);
    for (uint32_t k = 0; k < mesh_count; ++k) {
        // The mesh name and the four bytes after it are read past and not kept.
        r.text();
        r.skip(4);
        const int32_t material_index = r.i32();
        const uint32_t n = r.u32();
        r.require_items(n, kMinVertex);
        // Zeroed vertices matter here, because the normals are summed into them further down.
        std::vector<vertex> vertices(n, vertex{});
        auto weights = std::make_shared<BoneWeightTable>();
        // One list head per vertex; null means the vertex has no weights.
        weights->heads.assign(n, nullptr);
        bool weighted = false;
        for (uint32_t v = 0; v < n; ++v) {
            r.skip(4);
            vertices[v].position = r.vec3_value();
            vertices[v].uv = r.vec2_value();
            vertices[v].color = 0xFFFFFFFF;
            const uint16_t weight_count = r.u16();
            for (uint16_t w = 0; w < weight_count; ++w) {
                const uint16_t bone = r.u16();
                const float weight = r.real();
                // A weight for a bone outside the skeleton is dropped, but only after its bytes
                // were read, so the reader stays in step. Without a skeleton all weights go this
                // way.
                if (bone < bone_count) {
                    weights->push_front(v, bone, weight);
                    weighted = true;
                }
            }
        }
        const uint32_t triangles = r.u32();
        r.require_items(triangles, kMinTriangle);
        std::vector<uint16_t> indices;
        indices.reserve(static_cast<size_t>(triangles) * 3);
        for (uint32_t t = 0; t < triangles; ++t) {
            r.skip(4);
            uint16_t corner[3];
            vec3 normal[3];
            // All three corners are read before any is judged, so that skipping a triangle leaves
            // the reader at the next record.
            for (int c = 0; c < 3; ++c) {
                corner[c] = r.u16();
                normal[c] = r.vec3_value();
            }
            // Drops triangles that name a missing vertex or use one twice, such as 4, 4, 7. This
            // comes before the normals are added, so a dropped triangle contributes nothing to
            // them.
            if (corner[0] >= n || corner[1] >= n || corner[2] >= n || corner[0] == corner[1] ||
                corner[1] == corner[2] || corner[0] == corner[2])
                continue;
            for (int c = 0; c < 3; ++c) {
                indices.push_back(corner[c]);
                // A vertex shared by several triangles gets the sum of its corner normals: (0, 0,
                // 1) and (0, 1, 0) give (0, 1, 1). The sum is not brought to unit length here.
                vec3& sum = vertices[corner[c]].normal;
                sum = vec3{sum.x + normal[c].x, sum.y + normal[c].y, sum.z + normal[c].z};
            }
        }
        auto component = std::make_unique<ModelComponent>();
        // Sized by the indices kept, not by the triangle count in the file. A failure is thrown as
        // a read error, so bz3_load gives up the whole model and returns null.
        if (!mesh_component_construct(component.get(), kPrimitiveTriangleList, static_cast<int32_t>(n),
                                      static_cast<int32_t>(indices.size())))
            throw Bz3ReadPastEnd{};
        // The guards avoid calling memcpy with the possibly null data pointer of an empty vector.
        if (n) std::memcpy(component->vertices, vertices.data(), n * sizeof(vertex));
        if (!indices.empty()) std::memcpy(component->indices, indices.data(), indices.size() * sizeof(uint16_t));
        // The sign is tested before the cast, since -1 as size_t would be huge. An index outside
        // the list leaves the constructed material in place.
        if (material_index >= 0 && static_cast<size_t>(material_index) < model.materials.size())
            material_copy(&component->material, model.materials[material_index].get());
        // A mesh in which no weight was kept gets no table, so it stays a plain unweighted
        // component.
        if (weighted) component->set_weights(weights);
        model.mesh_components.push_back(std::move(component));
    }
}


// The container step shared by both readers; logs its failures.
bool open_container(const uint8_t* bytes, size_t count, Bz3Container* container) {
    // Bytes that cannot be decompressed and bytes that are corrupted both give false; they differ
    // only in the line logged.
    switch (bz3_read_container(bytes, count, container)) {
    case kBz3Ok:
        return true;
    case kBz3Undecodable:
        log_printf(LOG_WARN, "Unable to uncompress bz3");
        return false;
    case kBz3Corrupted:
        break;
    }
    log_printf(LOG_WARN, "Corrupted bz3");
    return false;
}

}  // namespace

std::unique_ptr<Model> bz3_load(const std::u16string& path, const uint8_t* bytes, size_t count) {
    Bz3Container container;
    if (!open_container(bytes, count, &container)) return nullptr;
    // The upper 16 bits are the major and the lower 16 the minor version: 0x00010002 is logged as
    // 1.2.
    log_printf(LOG_INFO, "Loading BZ3/B3D version %d.%d", static_cast<int>(container.version >> 16),
               static_cast<int>(container.version & 0xFFFF));
    try {
        auto model = std::make_unique<Model>();
        Bz3Skeleton skeleton;
        // The skeleton comes first because read_geometry needs the number of bones, and the
        // materials come before the geometry because components copy from them. A read error in
        // any of the three rejects the model.
        read_skeleton(container.chunks[2], &skeleton);
        for (const Bz3Bone& bone : skeleton.bones) model->bone_names.push_back(bone.name);
        const std::u16string folder = path_directory(path_to_forward_slashes(path));
        read_materials(container.chunks[1], container.version, folder, *model);
        read_geometry(container.chunks[0], static_cast<uint32_t>(skeleton.bones.size()), *model);
        // The reading code above fills in vertices but no bounds, so they are computed here once
        // all the components exist.
        for (auto& component : model->mesh_components) set_component_bounds(*component);
        model->update_extent();
        return model;
    } catch (const Bz3ReadPastEnd& failure) {
        log_printf(LOG_WARN, "%s", failure.what);
        return nullptr;
    }
}

bool bz3_load_skeleton(const uint8_t* bytes, size_t count, Bz3Skeleton* out) {
    Bz3Container container;
    if (!open_container(bytes, count, &container)) return false;
    try {
        // Filled locally and moved out only on success, so a read error halfway leaves the
        // caller's skeleton as it was.
        Bz3Skeleton skeleton;
        read_skeleton(container.chunks[2], &skeleton);
        *out = std::move(skeleton);
        return true;
    } catch (const Bz3ReadPastEnd& failure) {
        log_printf(LOG_WARN, "%s", failure.what);
        return false;
    }
}

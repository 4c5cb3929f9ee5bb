// Writing BZ3 files: a model's geometry and materials with an empty skeleton.
//
// Every component keeps its own material: the materials written are the model's table followed by
// any component material that no table entry matches (same name id and the same look), so a file
// read back gives each component the material it had.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "renderers/mesh_records.h"
#include "renderers/renderer.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/models/bz3_stream.h"
#include "support/models/material_match.h"
#include "support/models/model.h"
#include "support/models/model_bz3.h"
#include "support/text/path_text.h"

namespace {

// The position of the first written material that is the component's material; appended when none.
int32_t material_index(std::vector<const material*>& written, const material& m) {
    // The scan starts at the front, so a duplicate look resolves to the lowest position. With
    // three table entries and no match, the component gets index 3, and a later component with the
    // same name id and look finds 3 again. The list holds bare pointers into the model, so the
    // model has to stay unchanged until the materials are written.
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i]->base.NAMEREF == m.base.NAMEREF && material_same_look(*written[i], m))
            return static_cast<int32_t>(i);
    }
    written.push_back(&m);
    return static_cast<int32_t>(written.size() - 1);
}

// The file name of a slot's device texture, without its folder; empty without one.
std::u16string slot_texture_name(const texture& slot) {
    if (!slot.TEXTURE || slot.TEXTURE->name.empty()) return std::u16string();
    return path_file_name(slot.TEXTURE->name);
}

void write_geometry(Bz3Writer& w, const Model& model, std::vector<const material*>& written) {
    w.u32(static_cast<uint32_t>(model.mesh_components.size()));
    for (const auto& component : model.mesh_components) {
        const mesh_component& c = *component;
        w.text(u"");
        w.u32(0);
        w.u32(static_cast<uint32_t>(material_index(written, c.material)));
        // A component without a vertex array writes a count of 0, so the count agrees with the
        // records that follow.
        const int32_t vertex_count = c.vertices ? c.vertex_count : 0;
        w.u32(static_cast<uint32_t>(vertex_count));
        for (int32_t v = 0; v < vertex_count; ++v) {
            w.u32(0);
            w.vec3_value(c.vertices[v].position);
            w.vec2_value(c.vertices[v].uv);
            std::vector<const bone_weight*> weights;
            // The count goes into the stream before the entries and the list stores no length, so
            // the weights are gathered first. Stopping at 65535 keeps the count within its 16
            // bits; weights further down the list are dropped.
            for (const bone_weight* b = c.bone_weights ? c.bone_weights[v] : nullptr; b && weights.size() < 65535;
                 b = b->next)
                weights.push_back(b);
            w.u16(static_cast<uint16_t>(weights.size()));
            for (const bone_weight* b : weights) {
                w.u16(b->index);
                w.real(b->weight);
            }
        }
        // Leftover indices that make no whole triangle are ignored: 8 indices give 2 triangles. A
        // component with vertices but no indices keeps its vertices and writes 0 triangles.
        const int32_t triangles = c.indices && c.vertices ? c.index_count / 3 : 0;
        w.u32(static_cast<uint32_t>(triangles));
        for (int32_t t = 0; t < triangles; ++t) {
            w.u32(0);
            for (int k = 0; k < 3; ++k) {
                const uint16_t index = c.indices[3 * t + k];
                w.u16(index);
                // Normals go with triangle corners, not with vertex records. An index past the
                // vertex array is written as it is, but with a zero normal, which avoids reading
                // outside the array.
                w.vec3_value(index < vertex_count ? c.vertices[index].normal : vec3{0, 0, 0});
            }
        }
    }
}

void write_materials(Bz3Writer& w, const std::vector<const material*>& written) {
    w.u32(static_cast<uint32_t>(written.size()));
    for (const material* m : written) {
        w.text(u"");
        for (uint32_t colour : {m->ambient, m->diffuse, m->specular, m->emissive}) w.color(colour);
        w.real(m->shininess);
        w.real(m->transparency);
        for (const texture* slot : {&m->texture0, &m->texture1, &m->texture2}) w.text(slot_texture_name(*slot));
    }
}

}  // namespace

std::vector<uint8_t> bz3_encode(const Model& model) {
    std::vector<const material*> written;
    // Seeding the list with the whole table first keeps each table entry at its own position, used
    // or not.
    for (const auto& m : model.materials) written.push_back(m.get());
    Bz3Writer geometry, materials, skeleton;
    // Geometry must be encoded before materials, because this call appends the component materials
    // that the table lacks.
    write_geometry(geometry, model, written);
    write_materials(materials, written);
    skeleton.u16(0);
    skeleton.u32(0);
    const std::vector<uint8_t> chunks[3] = {geometry.bytes, materials.bytes, skeleton.bytes};
    return bz3_write_container(chunks);
}

int32_t bz3_save(const std::u16string& path, const Model& model) {
    // Encoding comes before the open because "wb" empties an existing file at once.
    std::vector<uint8_t> file = bz3_encode(model);
    FILE* out = std::fopen(wide_to_utf8_string(path).c_str(), "wb");
    if (!out) {
        std::u16string reason = utf8_cstr_to_wide(std::strerror(errno));
        log_wprintf(LOG_WARN, u"Open '%ls' for writing failed, %ls", path.c_str(), reason.c_str());
        return -1;
    }
    const bool whole = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The close may overwrite errno, so the value left by a short write is kept here. Buffered
    // bytes may reach the disk only at the close, which is why its failure counts as a failed
    // write too.
    const int saved_errno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!whole || !closed) {
        std::u16string reason = utf8_cstr_to_wide(std::strerror(whole ? errno : saved_errno));
        log_wprintf(LOG_WARN, u"Write to '%ls' failed, %ls", path.c_str(), reason.c_str());
        return -1;
    }
    return 0;
}

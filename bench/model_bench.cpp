// Model bench: a 100,000-triangle model loaded from BZ3 bytes and imported through Assimp from an
// OBJ file, and the smooth-normal recomputation the mesh objects run (clone, un-weld, face normals,
// smooth normals with tangent frames). Prints the time per operation.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/core/text_codecs.h"
#include "support/models/model.h"
#include "support/models/model_assimp.h"
#include "support/models/model_bz3.h"

namespace {

// Builds one grid model in memory and uses it as the input of every measurement, directly or
// through bytes made from it. The encoder's output feeds the BZ3 load, and the OBJ text feeds both
// imports, so those steps must keep their order. The normal passes work on clones, which leaves
// the shared model as it was built.
constexpr int kComponents = 4;
// A component has (125 + 1) x (100 + 1) = 12,726 vertices. Indices are 16-bit, so when raising
// either size keep that product at 65,536 or less, or the casts in build_grid wrap.
constexpr int kColumns = 125;
constexpr int kRows = 100;  // 4 x 125 x 100 quads = 100,000 triangles

// A wavy grid of kColumns x kRows quads per component, components side by side.
void build_grid(Model& model) {
    for (int k = 0; k < kComponents; ++k) {
        // Fresh vectors per component, so its indices start again at 0.
        std::vector<vertex> vertices;
        std::vector<uint16_t> indices;
        for (int r = 0; r <= kRows; ++r) {
            for (int c = 0; c <= kColumns; ++c) {
                vertex v{};
                // Neighbours meet at the same x (125 is column 125 of component 0 and column 0 of
                // component 1), but each keeps its own vertices there.
                float x = static_cast<float>(k * kColumns + c), y = static_cast<float>(r);
                v.position = vec3{x, y, std::sin(x * 0.1f) * std::cos(y * 0.1f)};
                v.uv = vec2{static_cast<float>(c) / kColumns, static_cast<float>(r) / kRows};
                v.color = 0xFFFFFFFF;
                vertices.push_back(v);
            }
        }
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // b is the vertex one row on from a. For r = 1, c = 2: a = 128, b = 254, giving
                // triangles 128, 129, 254 and 129, 255, 254.
                const int a = r * (kColumns + 1) + c, b = a + kColumns + 1;
                for (int i : {a, a + 1, b, a + 1, b + 1, b}) indices.push_back(static_cast<uint16_t>(i));
            }
        }
        model.add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    }
}

// Writes positions and faces only, without groups, so the text does not mark where a component
// ends.
std::string as_obj(const Model& model) {
    std::string out;
    out.reserve(8 << 20);
    char line[128];
    // OBJ counts vertices from 1 through the whole file, so component 1 starts at 12,727.
    int base = 1;
    for (size_t k = 0; k < model.component_count(); ++k) {
        const mesh_component* c = model.component(k);
        for (int32_t v = 0; v < c->vertex_count; ++v) {
            const vec3& p = c->vertices[v].position;
            std::snprintf(line, sizeof line, "v %g %g %g\n", p.x, p.y, p.z);
            out += line;
        }
        for (int32_t i = 0; i < c->index_count; i += 3) {
            std::snprintf(line, sizeof line, "f %d %d %d\n", c->indices[i] + base, c->indices[i + 1] + base,
                          c->indices[i + 2] + base);
            out += line;
        }
        base += c->vertex_count;
    }
    return out;
}

// Prints the mean over all runs, the first included; runs must not be 0.
template <typename F>
void time_it(const char* name, int runs, F&& work) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
    std::printf("%-48s %10.2f ms\n", name, ms);
}

int triangles(const Model& model) {
    int total = 0;
    for (size_t k = 0; k < model.component_count(); ++k) total += model.component(k)->index_count / 3;
    return total;
}

}  // namespace

int main() {
    Model model;
    build_grid(model);
    std::printf("model: %d triangles in %zu components\n", triangles(model), model.component_count());

    std::vector<uint8_t> bz3;
    time_it("BZ3 encode (zlib chunks)", 5, [&] { bz3 = bz3_encode(model); });
    std::printf("BZ3 file: %zu bytes\n", bz3.size());
    time_it("BZ3 load from memory", 10, [&] {
        if (!bz3_load(u"bench/grid.bz3", bz3.data(), bz3.size())) std::abort();
    });

    const std::string obj_path = "/tmp/quorel_model_bench.obj";
    const std::string obj = as_obj(model);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import reads it.
    std::ofstream(obj_path, std::ios::binary) << obj;
    std::printf("OBJ file: %zu bytes\n", obj.size());
    std::unique_ptr<Model> imported;
    time_it("Assimp import of the OBJ from disk", 3, [&] {
        imported = model_import(utf8_string_to_wide(obj_path), nullptr, 0);
        if (!imported) std::abort();
    });
    std::printf("imported: %d triangles in %zu components\n", triangles(*imported), imported->component_count());
    time_it("Assimp import of the OBJ from memory", 3, [&] {
        if (!model_import(u"bench.qrl/grid.obj", reinterpret_cast<const uint8_t*>(obj.data()), obj.size()))
            std::abort();
    });
    std::remove(obj_path.c_str());

    // Un-welding changes the model, so each run needs its own clone, and the time includes making
    // and freeing it.
    time_it("clone + unweld + face normals", 10, [&] {
        std::unique_ptr<Model> copy = model.clone();
        copy->unweld_vertices();
        copy->calc_face_normals();
    });
    time_it("clone + unweld + face + smooth normals", 10, [&] {
        std::unique_ptr<Model> copy = model.clone();
        copy->unweld_vertices();
        copy->calc_face_normals();
        copy->calc_smooth_normals();
    });
    // Cloned outside the timing; triangles still share vertices here, and all ten runs reuse this
    // copy.
    std::unique_ptr<Model> welded = model.clone();
    time_it("smooth normals alone (welded)", 10, [&] { welded->calc_smooth_normals(); });
    return 0;
}

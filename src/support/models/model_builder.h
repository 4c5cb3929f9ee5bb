// ModelBuilder: builds a model in immediate mode, as a fixed-function drawing interface is driven.
//
// The caller picks a primitive kind, sets the current material state, normal and colour, and feeds
// vertices one at a time. The builder turns them into indexed triangles or lines and sorts them into
// groups by material and primitive class, so that every distinct material ends up as one mesh
// component of the result.
//
// Invariants:
// - Every group holds at most 65,535 vertices; a group that reached the limit is full and is never
//   chosen again, and the primitive being assembled continues in a new group.
// - The pending list indexes vertices of the current group; indices emitted into a group are below
//   its vertex count.
// - A group's class (1 line list, 3 triangle list) is fixed at its creation and only primitives of
//   that class are emitted into it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "renderers/mesh_records.h"
#include "support/models/model.h"

class Texture;

class ModelBuilder : public Model {
public:
    // Primitive kinds.
    static constexpr int32_t kLineStrip = 2;
    static constexpr int32_t kLineLoop = 3;
    static constexpr int32_t kTriangles = 4;
    static constexpr int32_t kQuads = 7;
    static constexpr int32_t kQuadStrip = 8;
    // Group classes: the primitive type of the component a group becomes.
    static constexpr int32_t kClassLines = 1;
    static constexpr int32_t kClassTriangles = 3;
    static constexpr int32_t kGroupVertexLimit = 65535;

    // Empty model, the template's colour 0xFFFFFFFF and everything else 0, the material defaults,
    // changed set, kind triangles, no group.
    ModelBuilder();
    ~ModelBuilder() override;

    // end(), then the kind.
    void begin_line_strip();
    void begin_line_loop();
    void begin_triangles();
    void begin_quads();
    void begin_quad_strip();
    // Closes the primitive being assembled (only a line loop emits anything here), then clears the
    // pending list.
    void end();

    // Appends a vertex of the template with this position (snapped by the mode) and texture
    // coordinates to the current group, first choosing the group when the material or the kind's
    // class changed, and emits the indices the kind calls for.
    void add_vertex(vec3 position, vec2 uv);
    void add_vertex_xyz(vec3 position);
    void add_vertex_xy_uv(vec2 position, vec2 uv);
    void add_vertex_xy(vec2 position);
    // Appends one quad of four template vertices, corners in order (triangles 0-1-2 and 0-2-3), to a
    // triangle group, as four add_vertex calls in quad mode do, less the pending list: for callers
    // that emit many quads (a text's glyphs). A quad never straddles two groups. Ends the
    // primitive being assembled first and leaves the kind quads.
    void add_quad(const vec3 (&positions)[4], const vec2 (&uvs)[4]);

    // The template's normal; its colour in the active renderer's device order (as given without one).
    void set_normal(vec3 normal);
    void set_color(uint32_t color);
    // 0 positions as given, 1 rounded to whole numbers, 2 rounded to whole numbers plus 0.5.
    void set_mode_word(int32_t mode);

    // Material state; each marks the material changed only when the value differs.
    void set_diffuse(uint32_t color);
    void set_texture(Texture* native_texture);
    void set_lighting(bool on);
    void set_zbuffer(bool on);
    void set_zwrite_enable(bool on);
    void set_backface_culling(bool on);
    void set_transparent_alpha_channel(bool on);
    void set_normalize_normals(bool on);
    void set_smoothing_group(int32_t group);
    // The smoothing group plus one, marking the material changed.
    void next_smoothing_group();

    // Groups made from now on reserve room for this many vertices (up to a group's limit) and half
    // as many indices again: a caller that knows the size of what it builds spares the lists'
    // regrowth. Large lists start from the spare arrays (spare_arrays.h) when there are any.
    void reserve_group_vertices(size_t vertices);

    // Makes one mesh component per group, in group order, on the builder's own model part, each with
    // a copy of its group's material, taking over the group's lists (the groups are left empty).
    void apply_group_materials();
    // Clears target and hands it the builder's components and materials; the builder keeps none.
    void move_result_to(Model& target);

    // What the builder holds, for inspection.
    const vertex& vertex_template() const { return template_; }
    const material& current_material() const { return material_; }
    int32_t kind() const { return kind_; }
    size_t group_count() const { return groups_.size(); }

private:
    struct Group {
        int32_t primitive_class = kClassTriangles;
        // Handed over to the mesh components, not copied.
        TrackedArray<vertex> vertices;
        TrackedArray<uint16_t> indices;
        bool full = false;
        material look{};
    };

    void begin(int32_t kind);
    // The class of the current kind.
    int32_t kind_class() const;
    // Makes the first group that is not full, has the kind's class and the current material current,
    // or a new one.
    void find_or_create_group();
    // The position as the snap mode places it.
    vec3 snapped(vec3 position) const;
    void emit(std::initializer_list<uint16_t> indices);
    // Sets a material field and marks the material changed when the value differs.
    template <typename T>
    void set_field(T& field, T value) {
        if (field != value) {
            field = value;
            changed_ = true;
        }
    }

    vertex template_{};
    material material_{};
    bool changed_ = true;
    int32_t kind_ = kTriangles;
    Group* current_ = nullptr;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<uint16_t> pending_;
    int32_t snap_mode_ = 0;
    size_t group_reserve_ = 0;
};

// The immediate-mode model builder: groups, index emission per primitive kind, material state.
#include "support/models/model_builder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "renderers/renderer.h"
#include "support/models/material_match.h"
#include "support/models/spare_arrays.h"

// Collects vertices into groups by material look and primitive class and emits indices as
// primitives complete. Setters alter the template vertex or the current material; a changed
// material sets changed_, and the next vertex or quad then looks for a matching group. Vertices go
// straight into current_, while pending_ holds the indices of corners still waiting for their
// primitive, so the two must change together. To finish, call end(), which closes a line loop,
// then apply_group_materials() to make the components, then move_result_to().
ModelBuilder::ModelBuilder() {
    template_.color = 0xFFFFFFFF;
    C1__v__PZ8material(&material_);
}

ModelBuilder::~ModelBuilder() = default;

void ModelBuilder::begin(int32_t kind) {
    // Must run before the kind changes: end() tests the old kind, and an open line loop would
    // otherwise lose its segments.
    end();
    kind_ = kind;
}

void ModelBuilder::begin_line_strip() { begin(kLineStrip); }
void ModelBuilder::begin_line_loop() { begin(kLineLoop); }
void ModelBuilder::begin_triangles() { begin(kTriangles); }
void ModelBuilder::begin_quads() { begin(kQuads); }
void ModelBuilder::begin_quad_strip() { begin(kQuadStrip); }

// Every kind other than the two line kinds counts as triangles.
int32_t ModelBuilder::kind_class() const {
    return kind_ == kLineStrip || kind_ == kLineLoop ? kClassLines : kClassTriangles;
}

// Needs a current group that already holds the vertices named; the asserts check this only in
// builds without NDEBUG.
void ModelBuilder::emit(std::initializer_list<uint16_t> indices) {
    assert(current_);
    for (uint16_t index : indices) {
        assert(index < current_->vertices.size());
        current_->indices.push_back(index);
    }
}

void ModelBuilder::end() {
    const size_t n = pending_.size();
    if (kind_ == kLineLoop && current_ && n > 0) {
        if (n == 1) {
            // A loop of one vertex becomes a segment from that vertex to itself.
            emit({pending_[0], pending_[0]});
        } else {
            // Corners a, b, c give the segments ab and bc here, and the line below closes the loop
            // with ca.
            for (size_t i = 0; i + 1 < n; ++i) emit({pending_[i], pending_[i + 1]});
            emit({pending_[n - 1], pending_[0]});
        }
    }
    // For the other kinds, the corners of an unfinished primitive are forgotten here. Their
    // vertices stay in the group without an index pointing at them.
    pending_.clear();
}

void ModelBuilder::find_or_create_group() {
    const int32_t wanted = kind_class();
    // Searches in creation order and takes the first match, so returning to an earlier material
    // continues its group. The cost grows with the number of groups.
    for (auto& group : groups_) {
        if (!group->full && group->primitive_class == wanted && material_same_look(group->look, material_)) {
            current_ = group.get();
            return;
        }
    }
    auto group = std::make_unique<Group>();
    if (group_reserve_ > 0) {
        // One and a half indices per vertex is what quads use: 4000 vertices are 1000 quads and
        // need 6000 indices.
        const size_t indices = group_reserve_ + group_reserve_ / 2;
        group->vertices = spare_arrays::vertices(group_reserve_);
        group->indices = spare_arrays::indices(indices);
        group->vertices.reserve(group_reserve_);
        group->indices.reserve(indices);
    }
    group->primitive_class = wanted;
    // The look is a copy, so later setter calls do not change groups already made.
    material_copy(&group->look, &material_);
    // Each group is a heap object of its own, so this pointer stays valid when groups_ grows and
    // moves its owners.
    current_ = group.get();
    groups_.push_back(std::move(group));
}

void ModelBuilder::add_vertex(vec3 position, vec2 uv) {
    // A change of primitive class needs a group of the other class as much as a material change does:
    // lines must never be emitted into a triangle list.
    if (changed_ || !current_ || current_->primitive_class != kind_class()) {
        // Runs while current_ is still the old group, because the pending indices refer to its
        // vertices. A material change in the middle of a triangle or quad drops the corners so
        // far; they are not carried over.
        end();
        find_or_create_group();
        changed_ = false;
    } else if (current_->vertices.size() >= static_cast<size_t>(kGroupVertexLimit)) {
        // The pending corners are copied out before end() clears their indices. If two corners of
        // a triangle are waiting when the group fills, they become vertices 0 and 1 of a fresh
        // group and the third becomes 2.
        std::vector<vertex> carried;
        for (uint16_t index : pending_) carried.push_back(current_->vertices[index]);
        end();
        current_->full = true;
        find_or_create_group();
        for (const vertex& v : carried) {
            pending_.push_back(static_cast<uint16_t>(current_->vertices.size()));
            current_->vertices.push_back(v);
        }
    }
    template_.position = snapped(position);
    template_.uv = uv;
    // Taken before the vertex is appended, so it is that vertex's index.
    pending_.push_back(static_cast<uint16_t>(current_->vertices.size()));
    current_->vertices.push_back(template_);

    const std::vector<uint16_t>& p = pending_;
    switch (kind_) {
    case kLineStrip:
        if (p.size() == 2) {
            emit({p[0], p[1]});
            // Keeps the last point as the start of the next segment: a, b, c give ab and then bc.
            pending_.erase(pending_.begin());
        }
        break;
    case kTriangles:
        if (p.size() == 3) {
            emit({p[0], p[1], p[2]});
            pending_.clear();
        }
        break;
    case kQuads:
        if (p.size() == 4) {
            emit({p[0], p[1], p[2], p[0], p[2], p[3]});
            pending_.clear();
        }
        break;
    case kQuadStrip:
        if (p.size() == 4) {
            // Corners arrive in zigzag order, so the second triangle runs 1-3-2 to keep the
            // winding of the first. The last two corners stay pending as the first edge of the
            // next quad.
            emit({p[0], p[1], p[2], p[1], p[3], p[2]});
            pending_.erase(pending_.begin(), pending_.begin() + 2);
        }
        break;
    default:  // a line loop emits at its end
        break;
    }
}

vec3 ModelBuilder::snapped(vec3 position) const {
    if (snap_mode_ != 1 && snap_mode_ != 2) return position;
    const float offset = snap_mode_ == 2 ? 0.5f : 0.0f;
    // Halves round upwards, also below zero: 2.5 gives 3 and -2.5 gives -2 in mode 1, and 3.5 and
    // -1.5 in mode 2.
    return vec3{std::floor(position.x + 0.5f) + offset, std::floor(position.y + 0.5f) + offset,
                std::floor(position.z + 0.5f) + offset};
}

void ModelBuilder::add_quad(const vec3 (&positions)[4], const vec2 (&uvs)[4]) {
    // Comes before the kind is overwritten, so that an open line loop is still closed as a loop.
    if (!pending_.empty()) end();
    // Set before any group search, because find_or_create_group derives the wanted class from the
    // kind.
    kind_ = kQuads;
    if (changed_ || !current_ || current_->primitive_class != kClassTriangles) {
        find_or_create_group();
        changed_ = false;
    }
    // A group found again for its material may lack room for four more: the new one has it.
    while (current_->vertices.size() + 4 > static_cast<size_t>(kGroupVertexLimit)) {
        // Without this mark the search would return the same group and the loop would not end. At
        // 65531 vertices a quad still fits; at 65532 it does not.
        current_->full = true;
        find_or_create_group();
    }
    const auto first = static_cast<uint16_t>(current_->vertices.size());
    // Written where they stay: a text adds tens of thousands of these a frame.
    vertex* corners = current_->vertices.grow_by(4);
    const bool snapping = snap_mode_ == 1 || snap_mode_ == 2;
    for (int i = 0; i < 4; ++i) {
        corners[i] = template_;
        corners[i].position = snapping ? snapped(positions[i]) : positions[i];
        corners[i].uv = uvs[i];
    }
    uint16_t* quad = current_->indices.grow_by(6);
    // With first = 8 the six indices are 8, 9, 10, 8, 10, 11: two triangles sharing the diagonal
    // from corner 0 to corner 2.
    quad[0] = quad[3] = first;
    quad[1] = static_cast<uint16_t>(first + 1);
    quad[2] = quad[4] = static_cast<uint16_t>(first + 2);
    quad[5] = static_cast<uint16_t>(first + 3);
}

void ModelBuilder::add_vertex_xyz(vec3 position) { add_vertex(position, vec2{0, 0}); }

void ModelBuilder::add_vertex_xy_uv(vec2 position, vec2 uv) { add_vertex(vec3{position.x, position.y, 0}, uv); }

void ModelBuilder::add_vertex_xy(vec2 position) { add_vertex(vec3{position.x, position.y, 0}, vec2{0, 0}); }

void ModelBuilder::reserve_group_vertices(size_t vertices) {
    group_reserve_ = std::min(vertices, static_cast<size_t>(kGroupVertexLimit));
}

void ModelBuilder::set_normal(vec3 normal) { template_.normal = normal; }

// The conversion happens at the time of the call, so the stored colour keeps the order of the
// renderer active then.
void ModelBuilder::set_color(uint32_t color) {
    Renderer* renderer = active_renderer();
    template_.color = renderer ? renderer->to_device_color(color) : color;
}

// Does not mark the material changed: snapping affects positions only, so vertices of different
// modes can share a group.
void ModelBuilder::set_mode_word(int32_t mode) { snap_mode_ = mode; }

// Setting a value and then setting it back still leaves changed_ set; the next vertex then
// searches and can find the old group again.
void ModelBuilder::set_diffuse(uint32_t color) { set_field(material_.diffuse, color); }
void ModelBuilder::set_texture(Texture* native_texture) { set_field(material_.texture0.TEXTURE, native_texture); }
void ModelBuilder::set_lighting(bool on) { set_field(material_.lighting, on); }
void ModelBuilder::set_zbuffer(bool on) { set_field(material_.zbuffer, on); }
void ModelBuilder::set_zwrite_enable(bool on) { set_field(material_.zwrite_enable, on); }
void ModelBuilder::set_backface_culling(bool on) { set_field(material_.backface_culling, on); }
void ModelBuilder::set_transparent_alpha_channel(bool on) { set_field(material_.transparent_alpha_channel, on); }
void ModelBuilder::set_normalize_normals(bool on) { set_field(material_.normalize_normals, on); }
void ModelBuilder::set_smoothing_group(int32_t group) { set_field(material_.smoothing_group, group); }

void ModelBuilder::next_smoothing_group() {
    material_.smoothing_group += 1;
    changed_ = true;
}

void ModelBuilder::apply_group_materials() {
    for (auto& group : groups_) {
        // The lists are handed over rather than copied, and the resets below leave the group empty
        // whether or not a component was made.
        mesh_component* component = adopt_mesh_component(group->vertices, group->indices, group->primitive_class);
        if (component) material_copy(&component->material, &group->look);
        group->vertices.reset();
        group->indices.reset();
    }
}

// Moves only what apply_group_materials has already turned into components; vertices still in
// groups are not transferred.
void ModelBuilder::move_result_to(Model& target) {
    target.clear();
    target.mesh_components = std::move(mesh_components);
    target.materials = std::move(materials);
    // A moved-from vector has an unspecified state, so both are cleared to leave the builder with
    // definitely empty lists.
    mesh_components.clear();
    materials.clear();
}

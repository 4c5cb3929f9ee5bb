// Model construction, clearing, adding components, cloning and un-welding.
#include "support/models/model.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/core/gc.h"

// Creates, copies, clears and un-welds the mesh components of a model. New components are checked
// so that no index reaches past the vertices, then owned by the model's list while the caller gets
// a bare pointer. Weight lists are linked records in a pool that several tables may share, so a
// record reached from one model can also be in use by another. set_weights keeps the shared table
// and the raw bone_weights pointer in step, and needs vertex_count to be final before it is
// called.
void BoneWeightTable::push_front(size_t v, uint16_t index, float weight) {
    assert(v < heads.size());
    auto record = std::make_unique<bone_weight>();
    record->index = index;
    record->weight = weight;
    record->next = heads[v];
    heads[v] = record.get();
    records->push_back(std::move(record));
}

ModelComponent::ModelComponent() : mesh_component{} { C1__v__PZ14mesh_component(this); }

ModelComponent::~ModelComponent() {
    // bone_weights points into the table's vector and is not an allocation of the record's own, so
    // it is cleared before the record is destroyed. weights_ itself is released after this body.
    bone_weights = nullptr;
    mesh_component_destroy(this);
}

void ModelComponent::set_weights(std::shared_ptr<BoneWeightTable> table) {
    weights_ = std::move(table);
    // This raw pointer goes stale if heads is resized later, so a table must have its full size
    // before it is set here.
    bone_weights = weights_ ? weights_->heads.data() : nullptr;
    assert(!weights_ || weights_->heads.size() == static_cast<size_t>(vertex_count));
}

std::shared_ptr<material> model_new_material() {
    auto record = std::make_shared<material>();
    C1__v__PZ8material(record.get());
    return record;
}

Model::Model() = default;

Model::~Model() { clear(); }

void Model::update_extent() {
    bool any = false;
    vec3 lo{0, 0, 0}, hi{0, 0, 0};
    for (const auto& c : mesh_components) {
        for (int32_t i = 0; c->vertices && i < c->vertex_count; ++i) {
            const vec3 p = c->vertices[i].position;
            // The first vertex seeds the box, so the origin is not counted in: x values of 5 and 7
            // give a width of 2, not 7.
            if (!any) {
                lo = hi = p;
                any = true;
                continue;
            }
            // fmin and fmax return the other operand when one is NaN, so a single NaN coordinate
            // does not spread into the extent.
            lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
            hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
        }
    }
    extent = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}

// Component pointers handed out earlier are invalid after this. Materials and textures live on if
// a clone or another holder still shares them.
void Model::clear() {
    mesh_components.clear();
    materials.clear();
    bone_names.clear();
    bone_matrices.clear();
    textures.clear();
}

mesh_component* Model::add_mesh_component(std::vector<vertex>& vertices, std::vector<uint16_t>& indices,
                                          int32_t primitive_type) {
    // The checks come before anything is built or emptied, so a refusal leaves the caller's lists
    // as they were.
    if (vertices.size() > 65535 || indices.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    for (uint16_t index : indices)
        if (index >= vertices.size()) return nullptr;
    auto component = std::make_unique<ModelComponent>();
    // Every vertex is copied over at once: no fill first.
    if (!mesh_component_construct(component.get(), primitive_type, static_cast<int32_t>(vertices.size()),
                                  static_cast<int32_t>(indices.size()), false))
        return nullptr;
    if (!vertices.empty()) std::memcpy(component->vertices, vertices.data(), vertices.size() * sizeof(vertex));
    if (!indices.empty()) std::memcpy(component->indices, indices.data(), indices.size() * sizeof(uint16_t));
    // clear keeps the vectors' capacity, so a caller can refill them for the next component
    // without allocating again.
    vertices.clear();
    indices.clear();
    // The list holds pointers, so the address returned stays valid when the list grows.
    mesh_components.push_back(std::move(component));
    return mesh_components.back().get();
}

mesh_component* Model::adopt_mesh_component(TrackedArray<vertex>& vertices, TrackedArray<uint16_t>& indices,
                                            int32_t primitive_type) {
    if (vertices.size() > 65535 || indices.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    // The largest index against the count, in one pass without an early exit (a text's hundreds of
    // thousands of indices are checked at every change).
    uint16_t largest = 0;
    for (size_t i = 0; i < indices.size(); ++i) largest = std::max(largest, indices[i]);
    // Without the test for empty indices, a component with neither vertices nor indices would be
    // refused, as 0 >= 0 holds.
    if (!indices.empty() && largest >= vertices.size()) return nullptr;
    auto component = std::make_unique<ModelComponent>();
    if (!mesh_component_construct(component.get(), primitive_type, 0, 0)) return nullptr;
    // The counts are taken before release, which leaves the arrays empty.
    component->vertex_count = static_cast<int32_t>(vertices.size());
    component->index_count = static_cast<int32_t>(indices.size());
    component->vertices = vertices.release();
    component->indices = indices.release();
    mesh_components.push_back(std::move(component));
    return mesh_components.back().get();
}

std::unique_ptr<Model> Model::clone() const {
    auto copy = std::make_unique<Model>();
    copy->extent = extent;
    for (const auto& source : mesh_components) {
        auto component = std::make_unique<ModelComponent>();
        if (!mesh_component_construct(component.get(), source->primitive_type, source->vertex_count,
                                      source->index_count))
            return nullptr;
        component->centre = source->centre;
        component->native = source->native;
        material_copy(&component->material, &source->material);
        if (source->vertices && component->vertices)
            std::memcpy(component->vertices, source->vertices, source->vertex_count * sizeof(vertex));
        if (source->indices && component->indices)
            std::memcpy(component->indices, source->indices, source->index_count * sizeof(uint16_t));
        // The table is shared, heads included. un-welding either model later gives that component
        // a new table and leaves this one untouched.
        component->set_weights(source->weights());
        copy->mesh_components.push_back(std::move(component));
    }
    copy->bone_names = bone_names;
    copy->bone_matrices = bone_matrices;
    copy->materials = materials;
    copy->textures = textures;
    return copy;
}

void Model::unweld_vertices() {
    for (auto& component : mesh_components) {
        const int32_t count = component->index_count;
        if (count == 0) {
            // No corner refers to any vertex: none is left.
            tracked_free(component->vertices, __FILE__);
            component->vertices = nullptr;
            component->vertex_count = 0;
            component->set_weights(nullptr);
            continue;
        }
        // Without indices every vertex is its own already; past 65,535 corners the indices 0..count-1
        // no longer fit 16 bits, so such a component stays welded.
        if (!component->indices || count > 65535) continue;
        // The new array is allocated before the component is changed, so a failed allocation
        // leaves it welded but whole.
        auto* unwelded = static_cast<vertex*>(tracked_calloc(count > 0 ? count : 1, sizeof(vertex), __FILE__, __LINE__));
        if (!unwelded) continue;
        std::shared_ptr<BoneWeightTable> table;
        // This is a reference to the component's own pointer, not a second hold: after set_weights
        // below it names the new table.
        const std::shared_ptr<BoneWeightTable>& old_table = component->weights();
        if (old_table) {
            table = std::make_shared<BoneWeightTable>();
            // The copied heads point to records in this pool; sharing it keeps them alive once the
            // old table is gone.
            table->records = old_table->records;
            table->heads.resize(count, nullptr);
        }
        for (int32_t j = 0; j < count; ++j) {
            // The old index is read before its place is overwritten with j. With 4 vertices, the
            // indices 0, 1, 2, 2, 1, 3 give 6 vertices, copies of those in that order, and the
            // indices 0 to 5.
            uint16_t index = component->indices[j];
            assert(index < component->vertex_count);
            unwelded[j] = component->vertices[index];
            if (table) table->heads[j] = old_table->heads[index];
            component->indices[j] = static_cast<uint16_t>(j);
        }
        tracked_free(component->vertices, __FILE__);
        component->vertices = unwelded;
        // The count has to change before set_weights, which asserts that the table has one head
        // per vertex.
        component->vertex_count = count;
        component->set_weights(table);
    }
}

#include "platform/posix/audiokit/geometry.h"

#include <algorithm>

#include "platform/posix/audiokit/system_core.h"

namespace audiokit {

Result Geometry::add_polygon(float direct_occlusion, float reverb_occlusion, bool double_sided, int vertex_count,
                             const Vector3* vertices, int* polygon_index) {
    if (!vertices || vertex_count < 3) return ERR_INVALID_PARAM;
    if (static_cast<int>(polygons_.size()) >= max_polygons_ || vertex_total_ + vertex_count > max_vertices_)
        return ERR_INVALID_PARAM;
    polygons_.push_back(Polygon{std::clamp(direct_occlusion, 0.0f, 1.0f), std::clamp(reverb_occlusion, 0.0f, 1.0f),
                                double_sided, std::vector<Vector3>(vertices, vertices + vertex_count)});
    vertex_total_ += vertex_count;
    if (polygon_index) *polygon_index = static_cast<int>(polygons_.size()) - 1;
    return OK;
}

Result Geometry::get_num_polygons(int* count) const {
    if (!count) return ERR_INVALID_PARAM;
    *count = static_cast<int>(polygons_.size());
    return OK;
}

Result Geometry::get_polygon_num_vertices(int index, int* count) const {
    if (!count || index < 0 || index >= static_cast<int>(polygons_.size())) return ERR_INVALID_PARAM;
    *count = static_cast<int>(polygons_[index].vertices.size());
    return OK;
}

Result Geometry::get_polygon_vertex(int index, int vertex, Vector3* out) const {
    if (!out || index < 0 || index >= static_cast<int>(polygons_.size())) return ERR_INVALID_PARAM;
    const std::vector<Vector3>& vertices = polygons_[index].vertices;
    if (vertex < 0 || vertex >= static_cast<int>(vertices.size())) return ERR_INVALID_PARAM;
    *out = vertices[vertex];
    return OK;
}

Result Geometry::get_polygon_attributes(int index, float* direct_occlusion, float* reverb_occlusion,
                                        bool* double_sided) const {
    if (index < 0 || index >= static_cast<int>(polygons_.size())) return ERR_INVALID_PARAM;
    const Polygon& p = polygons_[index];
    if (direct_occlusion) *direct_occlusion = p.direct_occlusion;
    if (reverb_occlusion) *reverb_occlusion = p.reverb_occlusion;
    if (double_sided) *double_sided = p.double_sided;
    return OK;
}

Result Geometry::set_position(const Vector3* position) {
    if (!position) return ERR_INVALID_PARAM;
    position_ = *position;
    return OK;
}

Result Geometry::get_position(Vector3* position) const {
    if (!position) return ERR_INVALID_PARAM;
    *position = position_;
    return OK;
}

Result Geometry::release() {
    if (!core_->unlist(this)) return ERR_INVALID_HANDLE;
    delete this;
    return OK;
}

}  // namespace audiokit

// Geometry: polygons that occlude 3D sound, kept by the system with their position.
//
// Polygon vertices are relative to the geometry's position. A 3D channel whose straight path to the
// listener crosses a polygon is attenuated by it (System::update works this out once per call):
// each polygon crossed lets 1 - occlusion of the sound through, so two crossings of a half-occluding
// box let a quarter through. A single-sided polygon stops only sound arriving at its front, the side
// its winding's normal ((v1 - v0) x (v2 - v0)) points to. Used on the thread that calls update.
#pragma once

#include <vector>

#include "platform/posix/audiokit/types.h"

namespace audiokit {

class SystemCore;

class Geometry {
public:
    // Adds a polygon of vertex_count vertices; ERR_INVALID_PARAM beyond the limits given at creation.
    Result add_polygon(float direct_occlusion, float reverb_occlusion, bool double_sided, int vertex_count,
                       const Vector3* vertices, int* polygon_index);
    Result get_num_polygons(int* count) const;
    // One polygon as added; ERR_INVALID_PARAM for an index or vertex outside it. Null pointers skip.
    Result get_polygon_num_vertices(int index, int* count) const;
    Result get_polygon_vertex(int index, int vertex, Vector3* out) const;
    Result get_polygon_attributes(int index, float* direct_occlusion, float* reverb_occlusion,
                                  bool* double_sided) const;
    Result set_position(const Vector3* position);
    Result get_position(Vector3* position) const;
    Result release();
    // Multiplies *direct_pass and *reverb_pass by what the polygons crossed by the segment from the
    // sound to the listener let through.
    void pass_through(const Vector3& sound, const Vector3& listener, float* direct_pass, float* reverb_pass) const;

private:
    friend class System;
    friend class SystemCore;
    struct Polygon {
        float direct_occlusion;
        float reverb_occlusion;
        bool double_sided;
        std::vector<Vector3> vertices;
    };
    Geometry(SystemCore* core, int max_polygons, int max_vertices)
        : core_(core), max_polygons_(max_polygons), max_vertices_(max_vertices) {}
    ~Geometry() = default;

    SystemCore* core_;
    int max_polygons_;
    int max_vertices_;
    int vertex_total_ = 0;
    std::vector<Polygon> polygons_;
    Vector3 position_;
};

}  // namespace audiokit

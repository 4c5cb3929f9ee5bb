// Primitive meshes: box, frustum (cone, cylinder), sphere, torus and gear.
//
// Every generator clears the model first and adds only triangle lists whose vertices have colour
// 0xFFFFFFFF and zero tangent and binormal (face normals recompute them where a generator asks).
// Angles are real32 radians and sin and cos run on real32; parameters that would divide by zero or
// describe nothing leave the model empty.
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/models/model.h"
#include "support/models/model_builder.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

vertex make_vertex(vec3 position, vec3 normal, vec2 uv) {
    vertex v{};
    v.position = position;
    v.normal = normal;
    v.uv = uv;
    v.color = 0xFFFFFFFF;
    return v;
}

// One box face: the axes that u and v run along, the constant axis, the signs and the side.
struct BoxFace {
    // Axis numbers are 0 for x, 1 for y and 2 for z; the three differ within a face, so together
    // they set every coordinate.
    int u, v, w;
    float sign_u, sign_v, side;
};

// The signs make the signed u axis crossed with the signed v axis point the same way as side,
// which turns the face normals outward. In the third entry z cross y is -x, and sign_u -1 turns
// that into +x, matching side +1. Changing one sign alone would turn that face inward.
constexpr BoxFace kBoxFaces[6] = {
    {0, 1, 2, +1, +1, +1}, {0, 1, 2, -1, +1, -1}, {2, 1, 0, -1, +1, +1},
    {2, 1, 0, +1, +1, -1}, {0, 2, 1, +1, -1, +1}, {0, 2, 1, +1, +1, -1},
};

float& axis(vec3& p, int a) { return a == 0 ? p.x : (a == 1 ? p.y : p.z); }

// The two triangles of each of the quads between a row of columns + 1 vertices starting at first and
// the row after it.
void add_row_quads(std::vector<uint16_t>& indices, int32_t first, int32_t columns) {
    // A row holds one vertex more than it has quads, hence the step of columns + 1. With first 0
    // and 4 columns, the first quad has a = 0 and below = 5 and gives triangles 0, 5, 1 and 1, 5,
    // 6. The narrowing to 16 bits relies on the callers limiting the grid to 65535 vertices.
    for (int32_t j = 0; j < columns; ++j) {
        const int32_t a = first + j, below = a + columns + 1;
        for (int32_t index : {a, below, a + 1, a + 1, below, below + 1}) indices.push_back(static_cast<uint16_t>(index));
    }
}

}  // namespace

void Model::build_box(float width, float height, float depth, int32_t nx, int32_t ny, int32_t nz) {
    clear();
    // The negated test also rejects NaN sizes. Only ny is checked here; with nx 0 the four faces
    // that run along x get no vertices, while the two x sides are still built.
    if (!(width > 0.0f && height > 0.0f && depth > 0.0f) || ny < 1) return;
    const float size[3] = {width, height, depth};
    const int32_t count[3] = {nx, ny, nz};
    for (const BoxFace& face : kBoxFaces) {
        std::vector<vertex> vertices;
        std::vector<uint16_t> indices;
        const int32_t cu = count[face.u], cv = count[face.v];
        // A face without a step along u or v has nothing to divide its side into: no vertices.
        const int64_t face_vertices = (static_cast<int64_t>(cu) + 1) * (static_cast<int64_t>(cv) + 1);
        // The limit holds for each face because each is a component with its own indices. 255 by
        // 254 steps make 65280 vertices and pass; 255 by 255 make 65536 and are left out. The
        // 64-bit product cannot overflow for large counts.
        if (cu >= 1 && cv >= 1 && face_vertices <= 65535) {
            const float du = size[face.u] / static_cast<float>(cu), dv = size[face.v] / static_cast<float>(cv);
            for (int32_t iv = 0; iv <= cv; ++iv) {
                for (int32_t iu = 0; iu <= cu; ++iu) {
                    vec3 p{0, 0, 0};
                    // The coordinate runs across the centred side, and the sign mirrors it without
                    // changing uv. Width 2 in 2 steps gives -1, 0, 1, or 1, 0, -1 with a negative
                    // sign.
                    axis(p, face.u) = face.sign_u * (static_cast<float>(iu) * du - size[face.u] / 2);
                    axis(p, face.v) = face.sign_v * (static_cast<float>(iv) * dv - size[face.v] / 2);
                    axis(p, face.w) = face.side * size[face.w] / 2;
                    vec2 uv{static_cast<float>(iu) / static_cast<float>(cu), static_cast<float>(iv) / static_cast<float>(cv)};
                    vertices.push_back(make_vertex(p, vec3{0, 0, 0}, uv));
                }
            }
            for (int32_t iv = 0; iv < cv; ++iv) {
                const int32_t row = iv * (cu + 1), next = (iv + 1) * (cu + 1);
                for (int32_t iu = 0; iu < cu; ++iu) {
                    for (int32_t index : {row + iu, row + iu + 1, next + iu, row + iu + 1, next + iu + 1, next + iu})
                        indices.push_back(static_cast<uint16_t>(index));
                }
            }
        }
        add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    }
    // This fills the zero normals stored above. Triangles sharing a vertex overwrite each other's
    // result, which does no harm here since all triangles of a face lie in one plane.
    calc_face_normals();
}

void Model::build_frustum(float height, float top_radius, float bottom_radius, int32_t segments, bool side,
                          bool top_cap, bool bottom_cap) {
    clear();
    // The side needs two rings of segments + 1 vertices, so 32000 segments make 64002, still
    // within 16-bit indices.
    if (!(height > 0.0f && top_radius >= 0.0f && bottom_radius >= 0.0f) || segments < 3 || segments > 32000) return;
    const int32_t n = segments;
    const float hh = height / 2;
    // The radius gained per unit of height going down: 0 for a cylinder, 0.5 for a cone of radius
    // 1 and height 2. It tilts the side normals up when the bottom is wider.
    const float k = (bottom_radius - top_radius) / height;
    const float l = std::sqrt(k * k + 1);
    auto theta = [n](int32_t i) { return static_cast<float>(i) * 2 * kPi / static_cast<float>(n); };
    if (side) {
        std::vector<vertex> vertices;
        std::vector<uint16_t> indices;
        // The top ring takes vertices 0 to n and the bottom ring n + 1 to 2n + 1. The last vertex
        // of a ring repeats angle 0 exactly but has u = 1; without it the last segment's texture
        // would run backwards to u = 0.
        for (int ring = 0; ring < 2; ++ring) {
            const float r = ring == 0 ? top_radius : bottom_radius;
            const float y = ring == 0 ? hh : -hh;
            const float v = ring == 0 ? 1.0f : 0.0f;
            for (int32_t i = 0; i <= n; ++i) {
                const float t = i < n ? theta(i) : 0.0f;
                const float s = std::sin(t), c = std::cos(t);
                vec2 uv{i < n ? static_cast<float>(i) / static_cast<float>(n) : 1.0f, v};
                vertices.push_back(make_vertex(vec3{r * s, y, -r * c}, vec3{l * s, l * k, -l * c}, uv));
            }
        }
        for (int32_t j = 0; j < n; ++j) {
            // With n = 8 the first segment gives 0, 1, 9 and 1, 10, 9. When the top radius is 0,
            // the first of the two has no area and the second alone forms the cone's side.
            for (int32_t index : {j, j + 1, n + 1 + j, j + 1, n + 2 + j, n + 1 + j})
                indices.push_back(static_cast<uint16_t>(index));
        }
        add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    }
    for (int cap = 0; cap < 2; ++cap) {
        const bool top = cap == 0;
        const float r = top ? top_radius : bottom_radius;
        // A cap of zero radius is skipped even when asked for. Caps have vertices of their own
        // because their normals point along y, unlike those of the side at the same rim.
        if (!(top ? top_cap : bottom_cap) || !(r > 0.0f)) continue;
        std::vector<vertex> vertices;
        std::vector<uint16_t> indices;
        for (int32_t i = 0; i < n; ++i) {
            const float s = std::sin(theta(i)), c = std::cos(theta(i));
            vertices.push_back(make_vertex(vec3{r * s, top ? hh : -hh, -r * c}, vec3{0, top ? 1.0f : -1.0f, 0},
                                           vec2{0.5f * s + 0.5f, -0.5f * c + 0.5f}));
        }
        // A fan around vertex 0 gives n - 2 triangles, so 6 segments make 4. Rising angles face
        // down, so the top cap swaps the last two corners to face up.
        for (int32_t i = 2; i < n; ++i) {
            for (int32_t index : {0, top ? i : i - 1, top ? i - 1 : i}) indices.push_back(static_cast<uint16_t>(index));
        }
        add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    }
}

void Model::build_cone(float height, float radius, int32_t segments, bool side, bool bottom_cap) {
    build_frustum(height, 0.0f, radius, segments, side, false, bottom_cap);
}

void Model::build_cylinder(float height, float radius, int32_t segments, bool side, bool top_cap, bool bottom_cap) {
    build_frustum(height, radius, radius, segments, side, top_cap, bottom_cap);
}

void Model::build_sphere(float rx, float ry, float rz, int32_t nx, int32_t ny) {
    clear();
    if (!(rx > 0.0f && ry >= 0.0f && rz >= 0.0f) || nx < 4 || ny < 4) return;
    if ((static_cast<int64_t>(nx) + 1) * (static_cast<int64_t>(ny) + 1) > 65535) return;
    std::vector<vertex> vertices;
    std::vector<uint16_t> indices;
    const float phi_step = kPi / static_cast<float>(ny);
    const float theta_step = 2 * kPi / static_cast<float>(nx);
    // Rows climb from the bottom pole to the top one: with ny = 4 the latitudes are -90, -45, 0,
    // 45 and 90 degrees.
    float phi = -kPi / 2;
    for (int32_t i = 0; i <= ny; ++i, phi += phi_step) {
        const float v = static_cast<float>(i) / static_cast<float>(ny);
        const float sp = std::sin(phi), cp = std::cos(phi);
        float theta = -kPi;
        for (int32_t j = 0; j <= nx; ++j, theta += theta_step) {
            // The seam vertex closes the row at the first column's longitude with u = 1.
            const float t = j < nx ? theta : -kPi;
            const float st = std::sin(t), ct = std::cos(t);
            vec2 uv{j < nx ? static_cast<float>(j) / static_cast<float>(nx) : 1.0f, v};
            vertices.push_back(make_vertex(vec3{rx * st * cp, ry * sp, -rz * cp * ct}, vec3{st * cp, sp, -cp * ct}, uv));
        }
        // A row can be joined only to the one before it, so the first adds no quads. At the poles
        // a whole row meets in one point, and one triangle of each quad there collapses.
        if (i > 0) add_row_quads(indices, (i - 1) * (nx + 1), nx);
    }
    add_mesh_component(vertices, indices, kPrimitiveTriangleList);
}

void Model::build_torus(float tube_radius, float ring_radius, int32_t tube_segments, int32_t ring_segments) {
    clear();
    const int32_t m = tube_segments, n = ring_segments;
    if (!(tube_radius > 0.0f && ring_radius >= 0.0f) || m < 3 || n < 3) return;
    if ((static_cast<int64_t>(m) + 1) * (static_cast<int64_t>(n) + 1) > 65535) return;
    std::vector<vertex> vertices;
    std::vector<uint16_t> indices;
    const float phi_step = 2 * kPi / static_cast<float>(n);
    const float theta_step = 2 * kPi / static_cast<float>(m);
    float phi = 0.0f;
    for (int32_t i = 0; i <= n; ++i, phi += phi_step) {
        const float v = static_cast<float>(i) / static_cast<float>(n);
        const float sp = std::sin(phi), cp = std::cos(phi);
        float theta = 0.0f;
        for (int32_t j = 0; j < m; ++j, theta += theta_step) {
            // The negated cosine starts the tube at its inner side. With tube radius 1 and ring
            // radius 3, the distance from the z axis goes from 2 over 3 to 4 and back.
            const float t = -std::cos(theta), st = std::sin(theta);
            const float r = ring_radius + tube_radius * t;
            vertices.push_back(make_vertex(vec3{r * cp, -r * sp, tube_radius * st}, vec3{t * cp, -t * sp, st},
                                           vec2{static_cast<float>(j) / static_cast<float>(m), v}));
        }
        // The closing vertex repeats the tube's first point from its exact values, not from the
        // summed angle, so rounding leaves no gap; only u differs.
        const float r = ring_radius - tube_radius;
        vertices.push_back(make_vertex(vec3{r * cp, -r * sp, 0}, vec3{-cp, sp, 0}, vec2{1.0f, v}));
        if (i > 0) add_row_quads(indices, (i - 1) * (m + 1), m);
    }
    add_mesh_component(vertices, indices, kPrimitiveTriangleList);
}

void Model::build_gear(float inner_radius, float outer_radius, float width, float tooth_depth, int32_t teeth) {
    clear();
    const int32_t n = teeth;
    const float r0 = inner_radius;
    // The tooth depth is split evenly around the outer radius: radius 4 and depth 1 put the tooth
    // roots at 3.5 and the tips at 4.5.
    const float r1 = outer_radius - tooth_depth / 2;
    const float r2 = outer_radius + tooth_depth / 2;
    const float hw = width / 2;
    // With no teeth the loops below are empty; the step is only computed for a positive count.
    const float step = n > 0 ? 2 * kPi / static_cast<float>(n) : 0.0f;
    // A tooth rises in the first quarter of its step, stays level in the second, falls in the
    // third and leaves a gap in the fourth. With 10 teeth the step is 36 degrees: tip from 9 to
    // 18, root again at 27.
    const float da = step / 4;
    auto a = [step](int32_t i) { return static_cast<float>(i) * step; };
    ModelBuilder builder;
    auto p = [&builder](float r, float angle, float z) {
        builder.add_vertex_xyz(vec3{r * std::cos(angle), r * std::sin(angle), z});
    };

    builder.begin_quad_strip();  // front face
    // The strip fills the disc only up to the root radius. Repeating the inner point at a(i)
    // narrows the part under each tooth to a triangle, and the pass with i = n closes the ring.
    for (int32_t i = 0; i <= n; ++i) {
        p(r0, a(i), hw);
        p(r1, a(i), hw);
        if (i < n) {
            p(r0, a(i), hw);
            p(r1, a(i) + 3 * da, hw);
        }
    }
    builder.begin_quads();  // front sides of the teeth
    for (int32_t i = 0; i < n; ++i) {
        p(r1, a(i), hw);
        p(r2, a(i) + da, hw);
        p(r2, a(i) + 2 * da, hw);
        p(r1, a(i) + 3 * da, hw);
    }
    builder.begin_quad_strip();  // back face
    for (int32_t i = 0; i <= n; ++i) {
        // The outer point comes first here, the reverse of the front face, so that the strip faces
        // the other way.
        p(r1, a(i), -hw);
        p(r0, a(i), -hw);
        if (i < n) {
            p(r1, a(i) + 3 * da, -hw);
            p(r0, a(i), -hw);
        }
    }
    builder.begin_quads();  // back sides of the teeth
    for (int32_t i = 0; i < n; ++i) {
        // The corners run in the opposite order to the front quads for the same reason.
        p(r1, a(i) + 3 * da, -hw);
        p(r2, a(i) + 2 * da, -hw);
        p(r2, a(i) + da, -hw);
        p(r1, a(i), -hw);
    }
    builder.begin_quad_strip();  // outward faces of the teeth
    for (int32_t i = 0; i < n; ++i) {
        p(r1, a(i), hw);
        p(r1, a(i), -hw);
        p(r2, a(i) + da, hw);
        p(r2, a(i) + da, -hw);
        p(r2, a(i) + 2 * da, hw);
        p(r2, a(i) + 2 * da, -hw);
        p(r1, a(i) + 3 * da, hw);
        p(r1, a(i) + 3 * da, -hw);
    }
    // The strip also spans the gaps between teeth, and this pair at angle 0 closes the last one.
    p(r1, 0, hw);
    p(r1, 0, -hw);
    builder.begin_quad_strip();  // inner cylinder
    for (int32_t i = 0; i <= n; ++i) {
        // Back before front, the reverse of the outward strip, turns this wall towards the axis.
        p(r0, a(i), -hw);
        p(r0, a(i), hw);
    }
    builder.apply_group_materials();
    builder.move_result_to(*this);
    // The order matters: calc_face_normals stores one normal per vertex, so a vertex still shared
    // by two triangles would keep only the later one's and the gear's edges would not stay sharp.
    unweld_vertices();
    calc_face_normals();
}

// Building, refitting and querying the bounding-box tree of a triangle mesh.
#include "support/collision/collision_tree.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

vec3 sub(const vec3& a, const vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vec3 cross(const vec3& a, const vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float axis(const vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Also merges boxes: growing by both corners of another box gives the union.
void grow(vec3* low, vec3* high, const vec3& p) {
    low->x = std::min(low->x, p.x), low->y = std::min(low->y, p.y), low->z = std::min(low->z, p.z);
    high->x = std::max(high->x, p.x), high->y = std::max(high->y, p.y), high->z = std::max(high->z, p.z);
}

constexpr float kHuge = std::numeric_limits<float>::max();

// The entry distance of the ray into the box, when it enters before `limit`.
bool ray_box(const vec3& origin, const vec3& inverse, const vec3& low, const vec3& high, float limit, float* enter) {
    // Starting at 0 makes a ray that begins inside the box enter at distance 0; starting t1 at the
    // limit rejects boxes that lie beyond the best hit so far.
    float t0 = 0, t1 = limit;
    for (int i = 0; i < 3; ++i) {
        float o = axis(origin, i), inv = axis(inverse, i);
        float a = (axis(low, i) - o) * inv, b = (axis(high, i) - o) * inv;
        // A zero direction component has an infinite inverse, and 0 times infinity is NaN when the
        // origin lies exactly on a face plane. Off the planes the infinities sort themselves out:
        // they leave the range alone between the planes and empty it outside them.
        if (std::isnan(a) || std::isnan(b)) {  // parallel ray lying on a face plane
            if (o < axis(low, i) || o > axis(high, i)) return false;
            continue;
        }
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    *enter = t0;
    return true;
}

}  // namespace

// Solves for the hit's weights u and v along the edges from a, and its distance in multiples of
// the direction's length. Example: a (0,0,0), b (1,0,0), c (0,1,0), origin (0.25,0.25,1) and
// direction (0,0,-2) give det 2, u 0.25, v 0.25 and t 0.5. Both faces of the triangle count, and t
// is written only on a hit.
bool collision_ray_triangle(const vec3& origin, const vec3& direction, const vec3& a, const vec3& b, const vec3& c,
                            float* t) {
    const float eps = 1e-9f;
    vec3 e1 = sub(b, a), e2 = sub(c, a);
    vec3 p = cross(direction, e2);
    float det = dot(e1, p);
    // The determinant nears zero when the ray is parallel to the triangle or the triangle has no
    // area; dividing by it would give meaningless weights.
    if (std::fabs(det) < eps) return false;
    float inv = 1 / det;
    vec3 s = sub(origin, a);
    float u = dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    vec3 q = cross(s, e1);
    float v = dot(direction, q) * inv;
    if (v < 0 || u + v > 1) return false;
    float d = dot(e2, q) * inv;
    if (d < 0) return false;
    *t = d;
    return true;
}

vec3 CollisionTree::position(int32_t vertex_index) const {
    vec3 p;
    // The position is taken from the first bytes of each vertex. Copying them avoids relying on
    // the alignment that an arbitrary stride gives.
    std::memcpy(&p, static_cast<const uint8_t*>(mesh_.vertices) + mesh_.stride * static_cast<size_t>(vertex_index),
                sizeof p);
    return p;
}

void CollisionTree::triangle_box(int32_t triangle, vec3* low, vec3* high) const {
    const uint16_t* corner = mesh_.indices + 3 * static_cast<size_t>(triangle);
    *low = *high = position(corner[0]);
    grow(low, high, position(corner[1]));
    grow(low, high, position(corner[2]));
}

bool CollisionTree::build(const CollisionMesh& mesh) {
    // The tree goes on reading indices and vertices through this mesh in refit and ray_nearest, so
    // the arrays must stay alive as long as the tree is used.
    mesh_ = mesh;
    nodes_.clear();
    leaves_ = 0;
    if (!mesh.indices || !mesh.vertices || mesh.triangle_count <= 0 || mesh.vertex_count <= 0 ||
        mesh.stride < sizeof(vec3))
        return false;
    std::vector<int32_t> triangles;
    // Indexed by triangle number, not by place in the list, so reordering the list leaves it
    // valid.
    std::vector<vec3> centres(static_cast<size_t>(mesh.triangle_count));
    for (int32_t t = 0; t < mesh.triangle_count; ++t) {
        const uint16_t* corner = mesh.indices + 3 * static_cast<size_t>(t);
        // A triangle with a corner outside the vertex array is left out, so there can be fewer
        // leaves than triangles in the mesh.
        if (corner[0] >= mesh.vertex_count || corner[1] >= mesh.vertex_count || corner[2] >= mesh.vertex_count)
            continue;
        vec3 low, high;
        triangle_box(t, &low, &high);
        centres[static_cast<size_t>(t)] = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
        triangles.push_back(t);
    }
    if (triangles.empty()) return false;
    // A binary tree with n leaves has 2n - 1 nodes: 5 triangles make 9.
    nodes_.reserve(2 * triangles.size());
    build_range(triangles, centres, 0, triangles.size());
    leaves_ = triangles.size();
    return true;
}

// Makes the node over triangles[first, last) and its subtree; the node's index.
int32_t CollisionTree::build_range(std::vector<int32_t>& triangles, std::vector<vec3>& centres, size_t first,
                                   size_t last) {
    assert(first < last);
    // The node takes its index before its children exist, so the root is 0 and children come after
    // their parent. refit depends on this order.
    int32_t index = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(Node{});
    vec3 low, high;
    triangle_box(triangles[first], &low, &high);
    if (last - first == 1) {
        nodes_[index].low = low, nodes_[index].high = high;
        nodes_[index].triangle = triangles[first];
        return index;
    }
    // Split at the geometric centre of the triangles' centres on their longest axis; when every
    // centre falls on one side, split the list in halves by that axis instead.
    vec3 c_low = centres[triangles[first]], c_high = c_low;
    for (size_t i = first; i < last; ++i) grow(&c_low, &c_high, centres[triangles[i]]);
    vec3 extent = sub(c_high, c_low);
    int split_axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    float middle = (axis(c_low, split_axis) + axis(c_high, split_axis)) / 2;
    auto begin = triangles.begin() + static_cast<ptrdiff_t>(first), end = triangles.begin() + static_cast<ptrdiff_t>(last);
    // With centres at 0, 1 and 10 the middle is 5, so the first two go left and the last goes
    // right. Identical centres are never below their middle, which leaves the left side empty.
    auto cut = std::partition(begin, end, [&](int32_t t) { return axis(centres[t], split_axis) < middle; });
    if (cut == begin || cut == end) {
        // For two or more triangles this cut leaves both sides non-empty, so the recursion ends.
        cut = begin + (end - begin) / 2;
        std::nth_element(begin, cut, end,
                         [&](int32_t a, int32_t b) { return axis(centres[a], split_axis) < axis(centres[b], split_axis); });
    }
    size_t middle_index = static_cast<size_t>(cut - triangles.begin());
    int32_t left = build_range(triangles, centres, first, middle_index);
    int32_t right = build_range(triangles, centres, middle_index, last);
    // Taken only after both recursive calls, since they append to nodes_ and a reallocation would
    // invalidate an earlier reference.
    Node& node = nodes_[index];
    node.left = left, node.right = right;
    node.low = nodes_[left].low, node.high = nodes_[left].high;
    grow(&node.low, &node.high, nodes_[right].low);
    grow(&node.low, &node.high, nodes_[right].high);
    return index;
}

// Recomputes the boxes from the current vertex positions and keeps the tree's shape, so the
// indices must be unchanged since build.
void CollisionTree::refit() {
    // Walking backwards updates both children before their parent reads their boxes.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& node = nodes_[i];
        if (node.triangle >= 0) {
            triangle_box(node.triangle, &node.low, &node.high);
            continue;
        }
        assert(node.left > static_cast<int32_t>(i) && node.right > static_cast<int32_t>(i));
        node.low = nodes_[node.left].low, node.high = nodes_[node.left].high;
        grow(&node.low, &node.high, nodes_[node.right].low);
        grow(&node.low, &node.high, nodes_[node.right].high);
    }
}

// The distance is both input and result: it limits the search on entry, with NaN meaning no limit,
// and receives the nearest hit in multiples of the direction's length. A miss leaves it unchanged.
bool CollisionTree::ray_nearest(const vec3& origin, const vec3& direction, float* distance) const {
    if (nodes_.empty() || !distance) return false;
    vec3 inverse{1 / direction.x, 1 / direction.y, 1 / direction.z};
    // The limit must be finite: with an infinite one, a parallel ray outside a box could pass
    // ray_box, since infinity is not greater than infinity.
    float best = std::isnan(*distance) ? kHuge : std::min(*distance, kHuge);
    bool hit = false;
    float enter;
    std::vector<int32_t> stack;
    if (ray_box(origin, inverse, nodes_[0].low, nodes_[0].high, best, &enter)) stack.push_back(0);
    while (!stack.empty()) {
        const Node& node = nodes_[stack.back()];
        stack.pop_back();
        if (node.triangle >= 0) {
            const uint16_t* corner = mesh_.indices + 3 * static_cast<size_t>(node.triangle);
            float t;
            if (collision_ray_triangle(origin, direction, position(corner[0]), position(corner[1]), position(corner[2]),
                                       &t) &&
                t < best) {
                // Lowering the limit makes the later box tests reject subtrees that begin farther
                // away.
                best = t;
                hit = true;
            }
            continue;
        }
        float near_left, near_right;
        bool left = ray_box(origin, inverse, nodes_[node.left].low, nodes_[node.left].high, best, &near_left);
        bool right = ray_box(origin, inverse, nodes_[node.right].low, nodes_[node.right].high, best, &near_right);
        // The nearer child is searched first (pushed last), so that it narrows the search of the other.
        if (left && right) {
            bool left_first = near_left <= near_right;
            stack.push_back(left_first ? node.right : node.left);
            stack.push_back(left_first ? node.left : node.right);
        } else if (left) {
            stack.push_back(node.left);
        } else if (right) {
            stack.push_back(node.right);
        }
    }
    if (hit) *distance = best;
    return hit;
}

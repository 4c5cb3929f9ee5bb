// path_2d and path_3d: construction, the command methods and the line-list draw step.
//
// Invariant: the objects' mesh component is their own (i_own_mesh_components) and is freed by the
// visual object's destruction; the command and point lists are freed by the destructors.
#include "objects/shapes/path_objects.h"

#include <cstdarg>

#include "objects/shapes/path_flatten.h"
#include "objects/visual/visual_objects.h"
#include "support/core/error_log.h"

namespace {

// Records path commands for 2D and 3D paths and turns them into a line-list mesh when drawn.
// Command methods append to COMPONENTS and set dirty; the draw step clears the flag, flattens the
// commands into POINTS, updates bounds and native size, and hands the points to build_line_list.
// The third coordinate of a command is the stroke width in a 2D path and z in a 3D one. Both lists
// belong to the object from constructor to destructor, and the command methods that append or edit
// do nothing when COMPONENTS is null.
void append(PathCommands* commands, int32_t kind, vec3 end, vec3 c1 = {0, 0, 0}, vec3 c2 = {0, 0, 0}) {
    commands->push_back(PathCommand{kind, end, c1, c2});
}

// The curve command: the first control carries the w (or z) of the previous end point.
void append_curve(PathCommands* commands, vec3 end, vec3 c1, vec3 c2) {
    if (commands->empty()) {
        log_printf(LOG_WARN, "spline needs starting point");
        // The curve gets a start at x = y = 0. Taking the third coordinate from its end keeps the
        // width or z from running up from 0.
        append(commands, PATH_MOVE, {0, 0, end.z});
    }
    append(commands, PATH_CURVE, end, c1, c2);
}

void shift(PathCommands* commands, vec3 d) {
    for (PathCommand& c : *commands) {
        // A close command has no place of its own, so its end is left alone.
        if (c.kind != PATH_MOVE && c.kind != PATH_LINE && c.kind != PATH_CURVE) continue;
        c.end = {c.end.x + d.x, c.end.y + d.y, c.end.z + d.z};
        // Moves and lines do not use their control points; a curve's must travel with its end or
        // its form would change.
        if (c.kind != PATH_CURVE) continue;
        c.control1 = {c.control1.x + d.x, c.control1.y + d.y, c.control1.z + d.z};
        c.control2 = {c.control2.x + d.x, c.control2.y + d.y, c.control2.z + d.z};
    }
}

// The polyline as the object's line list: a pair for every line point, and the closing pair.
void build_line_list(visobj* vis, const PathPoints& points, bool closed, bool three_d) {
    const size_t n = points.size();
    // Nothing to draw, so the component of an earlier build is released too.
    if (n == 0) {
        visobj_destroy(vis);
        return;
    }
    std::vector<uint16_t> indices;
    // Indices are 16 bits wide, so points from 65536 on are not drawn. A point without the line
    // flag starts a sub-path and gets no pair, which leaves the gap.
    for (size_t j = 1; j < n && j < 65536; ++j)
        if (points[j].line) indices.insert(indices.end(), {static_cast<uint16_t>(j - 1), static_cast<uint16_t>(j)});
    // A closed triangle of points 0, 1, 2 gives the pairs 0-1, 1-2 and 2-0. Beyond 65536 points
    // the last index would not fit, so the closing pair is left out.
    if (closed && points[0].line && n <= 65536) indices.insert(indices.end(), {static_cast<uint16_t>(n - 1), 0});
    const int32_t vertex_count = static_cast<int32_t>(std::min<size_t>(n, 65536));
    if (!visobj_set_single_mesh_component(vis, 1, vertex_count, static_cast<int32_t>(indices.size()))) return;
    mesh_component* c = vis->mesh_components[0];
    c->material.lighting = false;
    c->material.zbuffer = false;
    c->material.zwrite_enable = false;
    c->material.diffuse = 0xFFFFFFFF;
    for (int32_t i = 0; i < vertex_count; ++i) {
        vertex& v = c->vertices[i];
        // In a 2D path w is the stroke width and must not end up as depth.
        v.position = {points[i].x, points[i].y, three_d ? points[i].w : 0.0f};
        v.uv = {0, 0};
    }
    std::copy(indices.begin(), indices.end(), c->indices);
    c->last_vertex_length = 0;  // the contents changed: the renderer uploads them again
    c->last_index_length = 0;
}

template <typename Path>
Path* checked(Path* self) {
    // COMPONENTS is null after destruction, so this also turns calls on a destroyed path into
    // no-ops while its memory remains. POINTS is created and deleted together with it and needs no
    // test of its own.
    return self && self->COMPONENTS ? self : nullptr;
}

}  // namespace

void path_2d_flatten(path_2d* self) {
    // Passing false keeps the stroke width out of the flatness test, so a change of width alone
    // does not split a curve further.
    path_flatten(*self->COMPONENTS, self->tolerance, self->closed, false, self->POINTS);
    visobj_2d& vis = self->base;
    PathBounds b = path_bounds_empty();
    path_bounds_add(&b, *self->POINTS);
    // Without points the bounds are still infinite, and the sizes computed below would be too.
    if (b.empty) b = PathBounds{0, 0, 0, 0, 0, 0, true};
    vis.min_x = b.min_x;
    vis.max_x = b.max_x;
    vis.min_y = b.min_y;
    vis.max_y = b.max_y;
    // Points from x = -5 to x = 15 give a native width of 20.
    vis.native = {b.max_x - b.min_x, b.max_y - b.min_y};
    visobj_2d_size_default_to_native(&vis);
}

void path_3d_flatten(path_3d* self) {
    // Here the third coordinate is a real z, so it counts when deciding whether a curve is flat.
    path_flatten(*self->COMPONENTS, self->tolerance, self->closed, true, self->POINTS);
    visobj_3d& vis = self->base;
    PathBounds b = path_bounds_empty();
    path_bounds_add(&b, *self->POINTS);
    if (b.empty) b = PathBounds{0, 0, 0, 0, 0, 0, true};
    vis.min_x = b.min_x;
    vis.max_x = b.max_x;
    vis.min_y = b.min_y;
    vis.max_y = b.max_y;
    vis.min_z = b.min_w;
    vis.max_z = b.max_w;
    vis.native = {b.max_x - b.min_x, b.max_y - b.min_y, b.max_w - b.min_w};
    visobj_3d_size_default_to_native(&vis);
}

// The destruction step both path classes share: the visual object's, then the two owned lists.
static void destroy_path(visobj* base, PathCommands** commands, PathPoints** points) {
    visobj_destroy(base);
    // Taken by address so that the object's own members become null, which checked() relies on.
    delete *commands;
    *commands = nullptr;
    delete *points;
    *points = nullptr;
}

int32_t path_2d_draw_step(object* obj) {
    auto* self = checked(reinterpret_cast<path_2d*>(obj));
    // Answers 0 for a clean path as well as for one without lists; the mesh of the last build is
    // kept.
    if (!self || !self->base.base.dirty) return 0;
    self->base.base.dirty = false;
    path_2d_flatten(self);
    // Has to come after the flattening, which fills POINTS; the points are copied into the
    // component.
    build_line_list(&self->base.base, *self->POINTS, self->closed, false);
    return 0;
}

int32_t path_3d_draw_step(object* obj) {
    auto* self = checked(reinterpret_cast<path_3d*>(obj));
    if (!self || !self->base.base.dirty) return 0;
    self->base.base.dirty = false;
    path_3d_flatten(self);
    build_line_list(&self->base.base, *self->POINTS, self->closed, true);
    return 0;
}

extern "C" {

void C1__v__PZ7path_2d(path_2d* self) {
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    self->stroke_color = 0x000000FF;
    self->COMPONENTS = new PathCommands();
    self->offset = {0, 0};
    self->length = 0;
    self->mass = 0;
    // Later moves, lines and curves store the width current at the time, so it needs a value
    // before the first command.
    self->CURRENT_STROKE_WIDTH = 1;
    self->tolerance = 0.4f;
    self->closed = false;
    self->POINTS = new PathPoints();
    // Set after the base constructor, so that drawing goes through the path's own step.
    self->base.base.RENDER_CALLBACK = path_2d_draw_step;
}

void D1__v__PZ7path_2d(path_2d* self) {
    if (self) destroy_path(&self->base.base, &self->COMPONENTS, &self->POINTS);
}

void C1__v__PZ7path_3d(path_3d* self) {
    if (!self) return;
    C1__v__PZ9visobj_3d(&self->base);
    self->stroke_color = 0x000000FF;
    self->COMPONENTS = new PathCommands();
    self->offset = {0, 0};
    self->length = 0;
    self->mass = 0;
    self->tolerance = 0.4f;
    self->closed = false;
    self->POINTS = new PathPoints();
    self->base.base.RENDER_CALLBACK = path_3d_draw_step;
}

void D1__v__PZ7path_3d(path_3d* self) {
    if (self) destroy_path(&self->base.base, &self->COMPONENTS, &self->POINTS);
}

void on_set_stroke_color__v__PZ7path_2d(path_2d* self) {
    // A plain null test is enough because the lists are not touched. The new value is already in
    // the member and is read at the next draw.
    if (self) self->base.base.dirty = true;
}
void on_set_tolerance__v__PZ7path_2d(path_2d* self) { on_set_stroke_color__v__PZ7path_2d(self); }
void on_set_closed__v__PZ7path_2d(path_2d* self) { on_set_stroke_color__v__PZ7path_2d(self); }
void on_set_stroke_color__v__PZ7path_3d(path_3d* self) {
    if (self) self->base.base.dirty = true;
}
void on_set_tolerance__v__PZ7path_3d(path_3d* self) { on_set_stroke_color__v__PZ7path_3d(self); }
void on_set_closed__v__PZ7path_3d(path_3d* self) { on_set_stroke_color__v__PZ7path_3d(self); }

void do_move__v__PZ7path_2dff(path_2d* self, float x, float y) {
    if (!checked(self)) return;
    // The width is stored with the command, so one path can hold points of different widths.
    append(self->COMPONENTS, PATH_MOVE, {x, y, self->CURRENT_STROKE_WIDTH});
    self->base.base.dirty = true;
}

void do_line__v__PZ7path_2dff(path_2d* self, float x, float y) {
    if (!checked(self)) return;
    append(self->COMPONENTS, PATH_LINE, {x, y, self->CURRENT_STROKE_WIDTH});
    self->base.base.dirty = true;
}

void do_spline__v__PZ7path_2dffffff(path_2d* self, float x, float y, float x1, float y1, float x2, float y2) {
    if (!checked(self)) return;
    const float w = self->CURRENT_STROKE_WIDTH;
    // Must be read before the curve is appended, as back() would then be the curve itself. The
    // width thus runs from the previous command's to the current one; on an empty path both are
    // the current width.
    const float previous_w = self->COMPONENTS->empty() ? w : self->COMPONENTS->back().end.z;
    append_curve(self->COMPONENTS, {x, y, w}, {x1, y1, previous_w}, {x2, y2, w});
    self->base.base.dirty = true;
}

void do_lines__v__PZ7path_2dfz(int32_t count, path_2d* self, float x1, ...) {
    if (!checked(self)) return;
    va_list rest;
    va_start(rest, x1);
    // count includes self: for 5 there are 4 numbers, which make 2 line points.
    const int32_t values = count - 1;
    for (int32_t i = 0; i + 1 < values; i += 2) {
        // The first number arrives as the named parameter, the rest through the variable list,
        // where a float is passed as a double. Reading them as float would be undefined behaviour.
        const float x = i == 0 ? x1 : static_cast<float>(va_arg(rest, double));
        const float y = static_cast<float>(va_arg(rest, double));
        append(self->COMPONENTS, PATH_LINE, {x, y, self->CURRENT_STROKE_WIDTH});
        self->base.base.dirty = true;
    }
    va_end(rest);
    // Complete pairs have been added by now; a single left-over number is dropped with the
    // warning.
    if (values > 0 && values % 2 != 0) log_printf(LOG_WARN, "incorrect number of arguments");
}

void do_close__v__PZ7path_2d(path_2d* self) {
    if (!checked(self)) return;
    // path_flatten takes no point from this command; the closing segment depends on the closed
    // member. The width is stored because a following spline reads it as the previous one.
    append(self->COMPONENTS, PATH_CLOSE, {0, 0, self->CURRENT_STROKE_WIDTH});
    self->base.base.dirty = true;
}

void do_stroke_width__v__PZ7path_2df(path_2d* self, float width) {
    // Affects later commands only, so the mesh stays valid and dirty is not set.
    if (self) self->CURRENT_STROKE_WIDTH = width;
}

void do_shift__v__PZ7path_2dff(path_2d* self, float dx, float dy) {
    if (!checked(self)) return;
    // Moves what is recorded so far, not later commands. The 0 keeps the stored widths unchanged.
    shift(self->COMPONENTS, {dx, dy, 0});
    self->base.base.dirty = true;
}

void clear__v__PZ7path_2d(path_2d* self) {
    if (!checked(self)) return;
    self->COMPONENTS->clear();
    self->CURRENT_STROKE_WIDTH = 1;
    // The size drops to zero at once, while POINTS and the mesh keep their old contents until the
    // next draw. closed and tolerance are not reset.
    self->base.native = {0, 0};
    visobj_2d_size_default_to_native(&self->base);
    self->base.base.dirty = true;
}

void do_move__v__PZ7path_3dfff(path_3d* self, float x, float y, float z) {
    if (!checked(self)) return;
    append(self->COMPONENTS, PATH_MOVE, {x, y, z});
    self->base.base.dirty = true;
}

void do_line__v__PZ7path_3dfff(path_3d* self, float x, float y, float z) {
    if (!checked(self)) return;
    append(self->COMPONENTS, PATH_LINE, {x, y, z});
    self->base.base.dirty = true;
}

void do_spline__v__PZ7path_3dfffffffff(path_3d* self, float x, float y, float z, float x1, float y1, float z1,
                                       float x2, float y2, float z2) {
    if (!checked(self)) return;
    // Both controls come with their own z, so no value is taken from the previous command.
    append_curve(self->COMPONENTS, {x, y, z}, {x1, y1, z1}, {x2, y2, z2});
    self->base.base.dirty = true;
}

void do_lines__v__PZ7path_3dfz(int32_t count, path_3d* self, float x1, ...) {
    if (!checked(self)) return;
    va_list rest;
    va_start(rest, x1);
    const int32_t values = count - 1;
    // Three numbers make a point: count = 8 means 7 numbers, hence two points, one number left
    // over and the warning below.
    for (int32_t i = 0; i + 2 < values; i += 3) {
        const float x = i == 0 ? x1 : static_cast<float>(va_arg(rest, double));
        const float y = static_cast<float>(va_arg(rest, double));
        const float z = static_cast<float>(va_arg(rest, double));
        append(self->COMPONENTS, PATH_LINE, {x, y, z});
        self->base.base.dirty = true;
    }
    va_end(rest);
    if (values > 0 && values % 3 != 0) log_printf(LOG_WARN, "incorrect number of arguments");
}

void do_close__v__PZ7path_3d(path_3d* self) {
    if (!checked(self)) return;
    append(self->COMPONENTS, PATH_CLOSE, {0, 0, 0});
    self->base.base.dirty = true;
}

void do_shift__v__PZ7path_3dfff(path_3d* self, float dx, float dy, float dz) {
    if (!checked(self)) return;
    // Unlike in a 2D path, the third coordinate is a position and shifts too.
    shift(self->COMPONENTS, {dx, dy, dz});
    self->base.base.dirty = true;
}

void clear__v__PZ7path_3d(path_3d* self) {
    if (!checked(self)) return;
    // The points and the mesh follow at the next draw, when flattening an empty list leads
    // build_line_list to release the component.
    self->COMPONENTS->clear();
    self->base.native = {0, 0, 0};
    visobj_3d_size_default_to_native(&self->base);
    self->base.base.dirty = true;
}

}  // extern "C"

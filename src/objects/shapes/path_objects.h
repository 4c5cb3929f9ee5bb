// The path_2d and path_3d objects: command lists built by script methods, flattened into polylines
// and drawn as line lists.
//
// Invariants: COMPONENTS and POINTS exist from construction to destruction; every command method
// sets dirty, and the draw step rebuilds the line list of a dirty path. Every export accepts a null
// object and then does nothing. Main thread only.
#pragma once

#include <cstdint>

#include "objects/shapes/path_records.h"

// Flattens the path into POINTS, sets min_x..max_y from the polyline, native to its extent and size
// to native when size is unset.
void path_2d_flatten(path_2d* self);
void path_3d_flatten(path_3d* self);
// The draw step of both classes (RENDER_CALLBACK): a dirty path is flattened and its polyline becomes
// the object's single line-list component. Answers 0.
int32_t path_2d_draw_step(object* self);
int32_t path_3d_draw_step(object* self);

extern "C" {
void C1__v__PZ7path_2d(path_2d* self);
void D1__v__PZ7path_2d(path_2d* self);
void C1__v__PZ7path_3d(path_3d* self);
void D1__v__PZ7path_3d(path_3d* self);
// The setters of stroke_color, tolerance and closed: dirty.
void on_set_stroke_color__v__PZ7path_2d(path_2d* self);
void on_set_tolerance__v__PZ7path_2d(path_2d* self);
void on_set_closed__v__PZ7path_2d(path_2d* self);
void on_set_stroke_color__v__PZ7path_3d(path_3d* self);
void on_set_tolerance__v__PZ7path_3d(path_3d* self);
void on_set_closed__v__PZ7path_3d(path_3d* self);

// Commands carrying CURRENT_STROKE_WIDTH as w.
void do_move__v__PZ7path_2dff(path_2d* self, float x, float y);
void do_line__v__PZ7path_2dff(path_2d* self, float x, float y);
// A curve to (x, y) with the controls (x1, y1), (x2, y2); on an empty path a WARN and a move to the
// origin come first.
void do_spline__v__PZ7path_2dffffff(path_2d* self, float x, float y, float x1, float y1, float x2, float y2);
// count is the number of arguments after it, the object included; the values after x1 arrive as
// doubles. Each pair is a line; an unpaired last value is reported at WARN and ignored.
void do_lines__v__PZ7path_2dfz(int32_t count, path_2d* self, float x1, ...);
void do_close__v__PZ7path_2d(path_2d* self);
void do_stroke_width__v__PZ7path_2df(path_2d* self, float width);
// Moves every point of every move, line and curve command.
void do_shift__v__PZ7path_2dff(path_2d* self, float dx, float dy);
// No commands, width factor 1, native (0, 0), size to native when unset.
void clear__v__PZ7path_2d(path_2d* self);

void do_move__v__PZ7path_3dfff(path_3d* self, float x, float y, float z);
void do_line__v__PZ7path_3dfff(path_3d* self, float x, float y, float z);
void do_spline__v__PZ7path_3dfffffffff(path_3d* self, float x, float y, float z, float x1, float y1, float z1,
                                       float x2, float y2, float z2);
void do_lines__v__PZ7path_3dfz(int32_t count, path_3d* self, float x1, ...);
void do_close__v__PZ7path_3d(path_3d* self);
void do_shift__v__PZ7path_3dfff(path_3d* self, float dx, float dy, float dz);
void clear__v__PZ7path_3d(path_3d* self);
}

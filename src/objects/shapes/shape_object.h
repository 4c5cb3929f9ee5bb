// The shape object: a path_2d filled and stroked into a ModelBuilder in its draw step, or a drawing
// read from a shape file, or a model file shown through the model cache.
//
// Invariants: the object's mesh component list only borrows the components of MODELBUILDER (a built
// path) or of the model MODEL holds (a file); both are released before either is replaced. DASHES
// holds only positive lengths. Every export accepts a null object. Main thread only (the stroker and
// the tessellator are process-wide).
#pragma once

#include <cstdint>
#include <memory>

#include "objects/shapes/path_records.h"

class Model;

// What MODEL points to: the model shown for `filename`, kept alive (a cache entry's model shares
// the entry's life; a shape file's drawing is owned).
struct ShapeModelHold {
    std::shared_ptr<const Model> model;
};

// The model MODEL holds, or null.
const Model* shape_model(const shape* self);
// The draw step (RENDER_CALLBACK): a dirty shape rebuilds its drawing. Answers 0.
int32_t shape_draw_step(object* self);
// Shows `filename`: a shape file read and drawn, or a model from the model cache; native becomes the
// drawing's x and y extent ((0, 0) when nothing could be read), size takes native when unset.
void shape_load_file(shape* self);

extern "C" {
void C1__v__PZ5shape(shape* self);
void D1__v__PZ5shape(shape* self);
void on_set_filename__v__PZ5shape(shape* self);
// edit_on and the setter of outlines: EDITING and dirty.
void on_set_outlines__v__PZ5shape(shape* self);
// The points are moved to start at (0, 0) and the object's position takes up the difference.
void edit_off__v__PZ5shape(shape* self);
// The dash pattern: count is the number of arguments after it, the object included; the values after
// the first arrive as doubles. Lengths not above 0 are reported at ERROR and skipped.
void dashes__v__PZ5shapefz(int32_t count, shape* self, float first, ...);
// The setters of the other properties: dirty.
void on_set_stroke_texture__v__PZ5shape(shape* self);
void on_set_fill_texture__v__PZ5shape(shape* self);
void on_set_fill_color__v__PZ5shape(shape* self);
void on_set_outline_color__v__PZ5shape(shape* self);
void on_set_stroke_cap__v__PZ5shape(shape* self);
void on_set_stroke_join__v__PZ5shape(shape* self);
void on_set_fill_rule__v__PZ5shape(shape* self);
void on_set_stroke_type__v__PZ5shape(shape* self);
void on_set_stroke_width__v__PZ5shape(shape* self);
void on_set_miter_limit__v__PZ5shape(shape* self);
void on_set_outline_width__v__PZ5shape(shape* self);
void on_set_dash_offset__v__PZ5shape(shape* self);
void on_set_filled__v__PZ5shape(shape* self);
void on_set_rescale_points__v__PZ5shape(shape* self);
}

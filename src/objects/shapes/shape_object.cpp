// shape: construction, the draw step that fills, dashes and strokes the path, the file loading and
// the editing methods.
//
// Invariant: MODELBUILDER and MODEL are never both the source of the component list: the draw step
// releases the list and both before building either.
#include "objects/shapes/shape_object.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "host/assets/file_cache_entry.h"
#include "host/assets/model_cache.h"
#include "objects/shapes/path_flatten.h"
#include "objects/shapes/path_objects.h"
#include "objects/shapes/shape_file.h"
#include "objects/shapes/shape_fill.h"
#include "objects/shapes/shape_stroke.h"
#include "objects/visual/visual_objects.h"
#include "renderers/tessellation/tessellator.h"
#include "support/core/error_log.h"
#include "support/models/model_builder.h"

namespace {

visobj_2d& vis2d(shape* self) { return self->base.base; }
visobj& vis(shape* self) { return self->base.base.base; }

void mark_dirty(shape* self) {
    if (self) vis(self).dirty = true;
}

// MODEL is a void pointer, so the cast is needed for the hold's destructor to run and give up its
// share of the model. Deleting null is harmless.
void release_model(shape* self) {
    delete static_cast<ShapeModelHold*>(self->MODEL);
    self->MODEL = nullptr;
}

// The component list goes first, while the builder or model it was taken from still exists. Both
// pointers end up null, so calling this again, as the destructor may after a draw step, does no
// harm.
void release_drawing(shape* self) {
    visobj_destroy(&vis(self));
    delete self->MODELBUILDER;
    self->MODELBUILDER = nullptr;
    release_model(self);
}

// Hands the model's component pointers to the object. The callers keep the model itself in MODEL
// or MODELBUILDER for as long as the list is in use.
void use_components(shape* self, const Model& model) {
    std::vector<mesh_component*> components(model.component_count());
    for (size_t i = 0; i < components.size(); ++i) components[i] = model.component(i);
    visobj_use_model_components(&vis(self), static_cast<int32_t>(components.size()), components.data());
}

// Compares the last four characters without regard to ASCII case, so "Logo.B2D" counts as a shape
// file. Other names go to the model cache.
bool is_shape_file(const std::u16string& name) {
    if (name.size() < 4) return false;
    std::u16string ext = name.substr(name.size() - 4);
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return ext == u".b2d" || ext == u".bz2";
}

std::shared_ptr<const Model> load_cached_model(const std::u16string& name) {
    std::shared_ptr<ModelCacheEntry> entry = model_cache_acquire(name);
    if (!entry) return nullptr;
    entry->set_evictable(false);
    if (!entry->load() || !entry->model()) return nullptr;
    // The model lives as long as the entry: share the entry's life.
    return std::shared_ptr<const Model>(entry, entry->model());
}

// Tolerance, outline width and outline colour are built into the geometry here, so a change of one
// needs a new load; a dirty shape with a filename gets that from the draw step. The file's bytes
// are held just until the parse returns.
std::shared_ptr<const Model> load_shape_file(shape* self, const std::u16string& name) {
    int32_t failure = 0;
    std::shared_ptr<FileCacheEntry> file = file_cache_load(name, &failure);
    if (!file) return nullptr;
    ShapeFileStyle style;
    style.tolerance = self->base.tolerance;
    style.outline_width = self->outline_width;
    style.outline_color = self->outline_color;
    return shape_file_parse(file->data(), file->size(), style);
}

// The path's geometry into a new builder.
void build_path(shape* self, ModelBuilder* builder) {
    PathPoints& points = *self->base.POINTS;
    visobj_2d& v = vis2d(self);
    if (self->filled)
        shape_fill(builder, points, self->fill_rule, self->fill_color, self->fill_texture,
                   FillBox{v.min_x, v.min_y, v.max_x - v.min_x, v.max_y - v.min_y});
    const float length = self->base.length;
    if (self->outlines && self->outline_width > 0) {
        StrokeStyle outline;
        outline.width = self->outline_width;
        outline.color = self->outline_color;
        shape_stroke(builder, points, self->base.closed, length, outline);
    }
    if (self->stroke_width > 0) {
        StrokeStyle stroke;
        stroke.width = self->stroke_width;
        stroke.cap = self->stroke_cap;
        stroke.join = self->stroke_join;
        stroke.type = self->stroke_type;
        stroke.miter_limit = self->miter_limit;
        stroke.color = self->base.stroke_color;
        stroke.stroke_texture = self->stroke_texture;
        const std::vector<float>& dashes = *self->DASHES;
        if (dashes.empty()) {
            shape_stroke(builder, points, self->base.closed, length, stroke);
        } else {
            // The dash walk already covers the closing segment: the dashes are open runs.
            shape_stroke(builder, shape_dash(points, self->base.closed, self->dash_offset, dashes), false, length, stroke);
        }
    }
}

// Scales the flattened points, not the commands, from native to size. With native 100 by 50 and
// size 200 by 50 the scale is (2, 1), and native then becomes 200 by 50. While EDITING is set, the
// previous I_SCALE is used again, so the scale holds still as the path's extent changes.
void rescale(shape* self) {
    visobj_2d& v = vis2d(self);
    if (!self->EDITING)
        // An axis without extent is left unscaled.
        self->I_SCALE = {v.native.x != 0 ? v.size.x / v.native.x : 1, v.native.y != 0 ? v.size.y / v.native.y : 1};
    const vec2 s = self->I_SCALE;
    for (PathPoint& p : *self->base.POINTS) {
        p.x *= s.x;
        p.y *= s.y;
    }
    // The bounds follow the points, because build_path takes the fill box from them.
    v.min_x *= s.x;
    v.max_x *= s.x;
    v.min_y *= s.y;
    v.max_y *= s.y;
    v.native = {v.native.x * s.x, v.native.y * s.y};
}

}  // namespace

// Null for a null shape, for one drawn from its path and for one whose file did not load.
const Model* shape_model(const shape* self) {
    const auto* hold = self ? static_cast<const ShapeModelHold*>(self->MODEL) : nullptr;
    return hold ? hold->model.get() : nullptr;
}

// Runs both from the filename setter and from the draw step, so it releases the old components and
// model itself. When there is no name or the load fails, the shape is left without components and
// with native (0, 0).
void shape_load_file(shape* self) {
    if (!self) return;
    visobj_destroy(&vis(self));
    release_model(self);
    // The load itself is the drawing, so no draw step is needed after it.
    vis(self).dirty = false;
    const std::u16string name = self->filename ? string_to_wstring(self->filename) : std::u16string();
    std::shared_ptr<const Model> model;
    if (!name.empty()) model = is_shape_file(name) ? load_shape_file(self, name) : load_cached_model(name);
    if (model) {
        // The components and the extent are taken before the move below, which leaves model empty.
        use_components(self, *model);
        vis2d(self).native = {model->extent.x, model->extent.y};
        self->MODEL = new ShapeModelHold{std::move(model)};
    } else {
        vis2d(self).native = {0, 0};
    }
    visobj_2d_size_default_to_native(&vis2d(self));
}

// Rebuilds a dirty shape from its file or, without a filename, from the path commands; a clean
// shape keeps its components. The order is fixed: release, flatten, rescale, measure, build, then
// hand over the components.
int32_t shape_draw_step(object* obj) {
    auto* self = reinterpret_cast<shape*>(obj);
    if (!self || !self->base.COMPONENTS || !vis(self).dirty) return 0;
    release_drawing(self);
    vis(self).dirty = false;
    // A filename takes precedence: the path commands are not drawn while one is set.
    if (self->filename && !string_to_wstring(self->filename).empty()) {
        shape_load_file(self);
        return 0;
    }
    path_2d_flatten(&self->base);
    // Half of the stroke lies outside the path, so a stroke_width of 6 gives a margin of 3.
    vis2d(self).margin = self->stroke_width * 0.5f;
    if (!self->base.POINTS->empty()) {
        if (self->rescale_points) rescale(self);
        else self->I_SCALE = {1, 1};
    }
    // Measured after the rescale, so the length matches the points that the stroker receives.
    self->base.length = path_length(*self->base.POINTS, self->base.closed);
    auto* builder = new ModelBuilder();
    self->MODELBUILDER = builder;
    build_path(self, builder);
    // This turns the builder's material groups into components and must come before
    // use_components, which would otherwise find none of them to list.
    builder->apply_group_materials();
    use_components(self, *builder);
    return 0;
}

extern "C" {

// The path_2d constructor comes before the shape's own fields are set, and RENDER_CALLBACK is
// assigned after it so that shape_draw_step is the callback that stays.
void C1__v__PZ5shape(shape* self) {
    if (!self) return;
    tess_create();
    C1__v__PZ7path_2d(&self->base);
    self->filename = nullptr;
    self->MODEL = nullptr;
    self->stroke_texture = nullptr;
    self->fill_texture = nullptr;
    self->I_SCALE = {1, 1};
    self->fill_color = 0xFFFFFFFF;
    self->outline_color = 0x000000FF;
    self->stroke_cap = CAP_BUTT;
    self->stroke_join = JOIN_ROUND;
    self->fill_rule = 0;
    self->stroke_type = STROKE_STRETCH;
    self->stroke_width = 1;
    self->miter_limit = 10;
    self->outline_width = 1;
    self->dash_offset = 0;
    self->filled = false;
    self->rescale_points = false;
    self->outlines = false;
    self->EDITING = false;
    self->DASHES = new std::vector<float>();
    self->MODELBUILDER = nullptr;
    vis(self).RENDER_CALLBACK = shape_draw_step;
}

// Undoes the constructor from the outside in: the drawing and the dash list go before the path_2d
// part, whose record release_drawing still uses.
void D1__v__PZ5shape(shape* self) {
    if (!self) return;
    release_drawing(self);
    delete self->DASHES;
    self->DASHES = nullptr;
    D1__v__PZ7path_2d(&self->base);
}

// Loads at once instead of marking the shape dirty, so native, and size when unset, are known as
// soon as the setter returns.
void on_set_filename__v__PZ5shape(shape* self) { shape_load_file(self); }

void on_set_outlines__v__PZ5shape(shape* self) {
    if (!self) return;
    // Editing begins with each assignment, whichever value outlines received, and I_SCALE stays
    // frozen until edit_off.
    self->EDITING = true;
    mark_dirty(self);
}

// Ends editing by moving the path's origin to its top-left extent. With a minimum of (10, 5) and a
// scale of (2, 1), an end point (15, 5) becomes (5, 0) and position grows by (20, 5).
void edit_off__v__PZ5shape(shape* self) {
    if (!self || !self->base.COMPONENTS) return;
    mark_dirty(self);
    if (!self->EDITING) return;
    // A fresh flatten is needed because rescale may have changed the bounds and native; here they
    // have to be in the units of the commands.
    path_2d_flatten(&self->base);
    visobj_2d& v = vis2d(self);
    self->I_SCALE = {v.native.x != 0 ? v.size.x / v.native.x : 1, v.native.y != 0 ? v.size.y / v.native.y : 1};
    const float min_x = v.min_x, min_y = v.min_y;
    for (PathCommand& c : *self->base.COMPONENTS) {
        // A close command has no coordinates to move. For the others the third component is a
        // width factor and is kept, and just curves have control points.
        if (c.kind != PATH_MOVE && c.kind != PATH_LINE && c.kind != PATH_CURVE) continue;
        c.end = {c.end.x - min_x, c.end.y - min_y, c.end.z};
        if (c.kind != PATH_CURVE) continue;
        c.control1 = {c.control1.x - min_x, c.control1.y - min_y, c.control1.z};
        c.control2 = {c.control2.x - min_x, c.control2.y - min_y, c.control2.z};
    }
    self->EDITING = false;
    // position lies outside the path's own scale, so the shift is multiplied by I_SCALE before it
    // is added.
    v.position = {v.position.x + min_x * self->I_SCALE.x, v.position.y + min_y * self->I_SCALE.y};
}

// Replaces the whole pattern. count includes the object, so 4 means three lengths, and 1 leaves
// the pattern empty, which gives a solid stroke.
void dashes__v__PZ5shapefz(int32_t count, shape* self, float first, ...) {
    if (!self || !self->DASHES) return;
    self->DASHES->clear();
    va_list rest;
    va_start(rest, first);
    for (int32_t i = 1; i < count; ++i) {
        // first is a named parameter and arrives as a float; the variadic values after it are
        // promoted to double and must be read as such.
        const float length = i == 1 ? first : static_cast<float>(va_arg(rest, double));
        // A rejected length is left out, which moves the later ones up: 5, 0, 3 is stored as 5, 3,
        // so the 3 becomes a gap.
        if (length > 0) self->DASHES->push_back(length);
        else log_printf(LOG_ERROR, "Dash length must be greater than zero.");
    }
    va_end(rest);
    mark_dirty(self);
}

// This setter and those below it just mark the shape dirty: however many run between two draws,
// the next draw step does one rebuild with the values then in the fields.
void on_set_stroke_texture__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_fill_texture__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_fill_color__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_outline_color__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_stroke_cap__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_stroke_join__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_fill_rule__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_stroke_type__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_stroke_width__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_miter_limit__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_outline_width__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_dash_offset__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_filled__v__PZ5shape(shape* self) { mark_dirty(self); }
void on_set_rescale_points__v__PZ5shape(shape* self) { mark_dirty(self); }

}  // extern "C"

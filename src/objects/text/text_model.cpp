// The model of a laid-out text: one textured quad per drawn glyph, coloured by its span's style (a
// colour glyph in its own colours), and
// the spans' outlines when the SYSTEM object asks for bounding rectangles.
//
// Invariant: a quad reaches one texel into its region's 8-texel border on every side, so filtering
// at its edge reads the border's transparent texels and never a neighbouring region.
#include <algorithm>
#include <vector>

#include "host/fonts/font_glyphs.h"
#include "objects/system/system_object.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"
#include "objects/visual/visual_objects.h"
#include "renderers/texture_manager.h"
#include "support/models/model_builder.h"
#include "support/models/spare_arrays.h"

namespace {

TextSystemSource g_system_source = nullptr;

// The number of lines drawn: an overflow line is not, and without multiline only the first.
size_t drawn_line_count(const text_static_2d* self) {
    const TextLines& lines = *self->LINES;
    size_t n = lines.size();
    if (n > 0 && lines.back().overflow) --n;
    if (!self->multiline) n = std::min<size_t>(n, 1);
    return n;
}

void add_debug_rectangles(const text_static_2d* self, size_t n, uint32_t color, ModelBuilder* builder) {
    builder->set_mode_word(2);
    builder->set_smoothing_group(2);
    builder->set_diffuse(color);
    builder->set_texture(nullptr);
    for (size_t i = 0; i < n; ++i) {
        const TextLine& line = (*self->LINES)[i];
        for (const TextSpan& span : line.spans) {
            const float x = line.x + span.x, y = line.y + span.y;
            builder->begin_line_loop();
            builder->add_vertex_xyz({x, y, 0});
            builder->add_vertex_xyz({x, y + span.height, 0});
            builder->add_vertex_xyz({x + span.width, y + span.height, 0});
            builder->add_vertex_xyz({x + span.width, y, 0});
            builder->end();
        }
    }
    builder->set_mode_word(0);
}

// *texture is the builder's texture, set again only when the glyph's page differs.
void add_glyph_quad(const TextLine& line, const PlacedGlyph& g, ModelBuilder* builder, Texture** texture) {
    const Glyph& glyph = *g.glyph;
    const TextureRegion* region = glyph.region;
    if (!region || !region->page) return;  // a blank glyph, or no texture pages to draw from
    if (region->page->texture != *texture) {
        *texture = region->page->texture;
        builder->set_texture(*texture);
    }
    const float p = line.x + g.x;
    const float b = line.y + line.height + g.y;
    const float l = static_cast<float>(glyph.left_bearing), t = static_cast<float>(glyph.top_offset);
    const float gw = static_cast<float>(glyph.width), gh = static_cast<float>(glyph.height);
    const float left = p + (l - 1) * g.scale_x, right = p + (l + gw + 1) * g.scale_x;
    const float lower = b + (gh - t + 1) * g.scale_y, upper = b - (t + 1) * g.scale_y;
    const float pw = static_cast<float>(region->page->width), ph = static_cast<float>(region->page->height);
    const float s0 = static_cast<float>(region->x + 7) / pw, s1 = static_cast<float>(region->x + region->width - 7) / pw;
    const float t0 = static_cast<float>(region->y + 7) / ph, t1 = static_cast<float>(region->y + region->height - 7) / ph;
    builder->add_quad({vec3{left, lower, 0}, vec3{right, lower, 0}, vec3{right, upper, 0}, vec3{left, upper, 0}},
                      {vec2{s0, t1}, vec2{s1, t1}, vec2{s1, t0}, vec2{s0, t0}});
}

}  // namespace

void set_text_system_source(TextSystemSource source) { g_system_source = source; }

ModelBuilder* text_build_model(text_static_2d* self) {
    auto* builder = new ModelBuilder();
    builder->set_zbuffer(false);
    builder->set_zwrite_enable(false);
    builder->set_backface_culling(true);
    builder->set_lighting(false);
    builder->set_normal({0, 0, 0});
    if (!self->LINES) return builder;
    const size_t n = drawn_line_count(self);
    SYSTEM* system = g_system_source ? g_system_source() : nullptr;
    if (system && system->show_bounding_rectangle) add_debug_rectangles(self, n, system->debug_color, builder);

    // Four vertices a drawn glyph: the lists are made that large at once instead of regrowing.
    size_t quads = 0;
    for (size_t i = 0; i < n; ++i)
        for (const TextSpan& span : (*self->LINES)[i].spans) quads += span.glyphs.size();
    builder->reserve_group_vertices(4 * quads);
    builder->set_transparent_alpha_channel(true);
    builder->set_diffuse(0xFFFFFFFF);
    builder->set_smoothing_group(3);
    builder->begin_quads();
    Texture* texture = nullptr;
    builder->set_texture(texture);
    for (size_t i = 0; i < n; ++i) {
        const TextLine& line = (*self->LINES)[i];
        for (const TextSpan& span : line.spans) {
            const uint32_t color = style_table_entry(span.style).font_color;
            // A colour glyph keeps its own colours: its texels are drawn, not the vertex colour through
            // the texture's alpha, and only the style's alpha fades it.
            const uint32_t picture = 0xFFFFFF00u | (color & 0xFFu);
            builder->set_color(color);
            bool in_picture = false;
            for (const PlacedGlyph& g : span.glyphs) {
                if (!g.glyph) continue;
                if (g.glyph->color != in_picture) {
                    in_picture = g.glyph->color;
                    builder->set_color(in_picture ? picture : color);
                    builder->set_transparent_alpha_channel(!in_picture);
                }
                add_glyph_quad(line, g, builder, &texture);
            }
            if (in_picture) builder->set_transparent_alpha_channel(true);
        }
    }
    builder->end();
    return builder;
}

void text_install_model(text_static_2d* self, ModelBuilder* builder) {
    builder->apply_group_materials();
    std::vector<mesh_component*> components(builder->component_count());
    for (size_t i = 0; i < components.size(); ++i) components[i] = builder->component(i);
    visobj_use_model_components(&self->base.base, static_cast<int32_t>(components.size()), components.data());
    // Nothing draws the old model any more: its large arrays are the next text model's room.
    if (self->MODEL) spare_arrays::take_from(*self->MODEL);
    delete self->MODEL;
    self->MODEL = builder;
}

void text_free_layout(text_static_2d* self) {
    delete self->MODEL;
    self->MODEL = nullptr;
    delete self->SPANS;
    self->SPANS = nullptr;
    delete self->LINES;
    self->LINES = nullptr;
    text_layout_key_free(self);
}

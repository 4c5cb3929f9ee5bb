// The effect's construction, release and parameter collection.
#include "objects/effects/effect_object.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "objects/gpu/shader_parameter_objects.h"
#include "renderers/null_renderer.h"
#include "renderers/renderer.h"
#include "support/core/builtin_class_ids.h"
#include "support/core/symbol_names.h"

namespace {

constexpr uint32_t kDefaultClipExtent = 100000;

// Whether the object is of the class or derives from it; without a live layer only the exact class.
bool is_a(const object* obj, int32_t class_id) {
    if (!obj) return false;
    if (obj->type == class_id) return true;
    return obj->LAYER && layer_is_live(obj->LAYER) && obj->LAYER->is_kind_of(class_id, obj->type);
}

bool is_uniform(const object* obj) { return is_a(obj, TYPE_UNIFORM); }

object* first_child(object* obj) {
    return obj && obj->LAYER && layer_is_live(obj->LAYER) ? obj->LAYER->tree_child_first(obj) : nullptr;
}

object* next_sibling(object* obj) { return obj->LAYER->tree_sibling_next(obj); }

// The id the shader's uniform table files a name under: that of the lower-case name.
void name_record(UniformRecord& record, const object* obj) {
    std::string name = symbol_name(obj->NAMEREF);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    record.name = symbol_name(obj->NAMEREF);
    record.name_id = name.empty() ? 0 : symbol_id(name.c_str());
}

// A value parameter from a uniform: its kind, name, register range and a copy of its floats.
UniformRecord value_record(const UNIFORM* u) {
    UniformRecord record;
    name_record(record, &u->base);
    record.kind = u->UNIFORM_TYPE;
    record.register_index = static_cast<int16_t>(u->reg);
    record.register_count = static_cast<int16_t>(u->reg_count);
    const int32_t count = std::clamp(u->UNIFORM_TYPE, 0, 16);
    if (u->DATAP)
        for (int32_t i = 0; i < count; ++i) record.values[i] = u->DATAP[i];
    return record;
}

UniformRecord texture_record(const uniform_texture* t) {
    UniformRecord record;
    name_record(record, &t->base);
    record.kind = UNIFORM_TEXTURE;
    record.texture = t->texture ? t->texture->TEXTURE : nullptr;
    return record;
}

// The first pass under the technique, or null.
pass* first_pass(object* technique_object) {
    for (object* c = first_child(technique_object); c; c = next_sibling(c))
        if (is_a(c, TYPE_PASS)) return reinterpret_cast<pass*>(c);
    return nullptr;
}

// Takes the programs of a technique written for the language and lowers the DIRTY flags of what it
// took; techniques of other languages leave the shader as it is.
void take_technique(Shader& shader, object* obj, ShaderLanguage language) {
    auto* t = reinterpret_cast<technique*>(obj);
    const bool program_pair = (t->profile == TECHNIQUE_GLSL && language == ShaderLanguage::GLSL) ||
                              (t->profile == TECHNIQUE_HLSL && language == ShaderLanguage::HLSL9);
    if (program_pair) {
        if (pass* p = first_pass(obj)) {
            shader.set_vertex_source(string_to_utf8(p->vertex_program));
            shader.set_fragment_source(string_to_utf8(p->fragment_program));
            p->DIRTY = false;
        }
        t->DIRTY = false;
    } else if (t->profile == TECHNIQUE_FX10 && language == ShaderLanguage::FX10) {
        shader.set_fragment_source(string_to_utf8(t->fx_program));
        t->DIRTY = false;
    }
}

// The object's own uniforms replace the values of same-named value records.
void override_values(std::vector<UniformRecord>& list, const UniformRecord& own) {
    for (UniformRecord& r : list)
        if (r.name_id == own.name_id) std::copy(own.values, own.values + 16, r.values);
}

}  // namespace

void effect_collect_parameters_for(effect* self, object* obj, ShaderLanguage language) {
    Shader* shader = self ? self->SHADER : nullptr;
    if (!shader) return;
    shader->vertex_uniforms.clear();
    shader->fragment_uniforms.clear();
    shader->texture_uniforms.clear();
    for (object* c = first_child(&self->base); c; c = next_sibling(c)) {
        if (is_a(c, TYPE_TECHNIQUE)) {
            take_technique(*shader, c, language);
        } else if (is_uniform(c)) {
            const UniformRecord record = value_record(reinterpret_cast<UNIFORM*>(c));
            shader->vertex_uniforms.push_back(record);
            shader->fragment_uniforms.push_back(record);
        } else if (is_a(c, TYPE_UNIFORM_TEXTURE)) {
            shader->texture_uniforms.push_back(texture_record(reinterpret_cast<uniform_texture*>(c)));
        }
    }
    for (object* c = first_child(obj); c; c = next_sibling(c)) {
        if (is_uniform(c)) {
            const UniformRecord own = value_record(reinterpret_cast<UNIFORM*>(c));
            override_values(shader->vertex_uniforms, own);
            override_values(shader->fragment_uniforms, own);
        } else if (is_a(c, TYPE_UNIFORM_TEXTURE)) {
            shader->texture_uniforms.push_back(texture_record(reinterpret_cast<uniform_texture*>(c)));
        }
    }
}

void effect_collect_parameters(effect* self, object* obj) {
    effect_collect_parameters_for(self, obj, active_shader_language());
}

extern "C" {

void C1__v__PZ6effect(effect* self) {
    if (!self) return;
    object_construct(&self->base);
    self->SHADER = create_shader();
    self->effect_children = false;
    self->clip_rect = false;
    self->clip_x = self->clip_y = 0;
    self->clip_width = self->clip_height = kDefaultClipExtent;
}

void D1__v__PZ6effect(effect* self) {
    if (!self) return;
    if (auto* renderer = dynamic_cast<NullRenderer*>(device_renderer())) renderer->forget_effect(self);
    delete self->SHADER;
    self->SHADER = nullptr;
}
}

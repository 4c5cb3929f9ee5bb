// The effect: its defaults and shader, the parameter lists it builds from its children (techniques
// by the running language, uniforms and uniform textures by name), the object's own overrides, and
// the renderer forgetting a destroyed effect.
#include "objects/effects/effect_object.h"

#include <gtest/gtest.h>

#include "helpers/layer_fixture.h"
#include "helpers/recording_renderer.h"
#include "helpers/script_strings.h"
#include "objects/gpu/shader_parameter_objects.h"
#include "renderers/renderer.h"

namespace {

// Each call creates a fresh NullShader, so an effect made while this maker is registered gets a
// shader of its own to collect programs and uniforms into.
Shader* make_null_shader() { return new NullShader; }

// Every effect a test makes goes into the effects list, and TearDown runs the destructor on
// whatever is still there. A test that destroys an effect itself must take it out of that list
// first, or it is destroyed twice.
class EffectObject : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        set_shader_maker(make_null_shader, ShaderLanguage::GLSL);
    }
    // The order matters: the effects are destroyed while their layer still exists, the maker is
    // then cleared so that no later test inherits it, and the layer fixture goes last.
    void TearDown() override {
        for (effect* e : effects) D1__v__PZ6effect(e);
        set_shader_maker(nullptr, ShaderLanguage::NONE);
        LayerFixture::TearDown();
    }

    // A constructed object of the class, named, under the parent when one is given.
    template <typename T>
    T* make(int32_t type, void (*construct)(T*), const char* name = nullptr, object* parent = nullptr) {
        // The cast relies on the object header being the first member of each class, and the size
        // passed must be that of the whole T, because construct writes past the header.
        auto* made = reinterpret_cast<T*>(make_object(type, name, sizeof(T)));
        construct(made);
        object* header = reinterpret_cast<object*>(made);
        // Type, name and layer are written after construct has run, because construction resets
        // the header: it leaves NAMEREF at -1, for example, which would wipe a name set earlier.
        header->type = type;
        header->NAMEREF = name ? symbol_id(name) : -1;
        header->LAYER = layer;
        if (parent) layer->tree_add(parent, header);
        return made;
    }

    effect* make_effect() {
        effect* e = make<effect>(TYPE_EFFECT, C1__v__PZ6effect, "fx");
        // A null parent puts the effect at the top of the layer's tree; techniques and uniforms
        // then hang below it.
        layer->tree_add(nullptr, &e->base);
        effects.push_back(e);
        return e;
    }

    // A technique of the profile with one pass of the two programs, under the effect.
    void add_technique(effect* e, int32_t profile, const char* vertex, const char* fragment) {
        technique* t = make<technique>(TYPE_TECHNIQUE, C1__v__PZ9technique, nullptr, &e->base);
        t->profile = profile;
        // Writing profile directly does not run the setter hook that marks a technique changed, so
        // the flag is raised by hand.
        t->DIRTY = true;
        techniques.push_back(t);
        // The prefix tells the two sources apart: for the fragment text "glsl fs" the technique's
        // own program is "fx glsl fs", while its first pass holds "glsl fs".
        t->fx_program = text(std::string("fx ") + fragment);
        // A child of another type stands before the passes, so the search for the first pass has
        // to go by type and not simply take the first child.
        make<uniform_float>(TYPE_UNIFORM_FLOAT, C1__v__PZ13uniform_float, "not_a_pass", &t->base);
        pass* p = make<pass>(TYPE_PASS, C1__v__PZ4pass, nullptr, &t->base);
        p->vertex_program = text(vertex);
        p->fragment_program = text(fragment);
        // This pass has a vertex program only. If "second pass" ever turned up in the shader, the
        // search would have run past the first pass.
        make<pass>(TYPE_PASS, C1__v__PZ4pass, nullptr, &t->base)->vertex_program = text("second pass");
    }

    ScriptStrings text;
    std::vector<effect*> effects;
    // Kept in the order of the add_technique calls, so a test can index them: in the language test
    // 0 is HLSL, 1 is GLSL and 2 is FX10.
    std::vector<technique*> techniques;
};

TEST_F(EffectObject, ANewEffectHasItsRenderersShaderAndAnOpenClipRectangle) {
    effect* e = make_effect();
    ASSERT_NE(e->SHADER, nullptr);
    EXPECT_NE(dynamic_cast<NullShader*>(e->SHADER), nullptr);
    EXPECT_FALSE(e->effect_children);
    EXPECT_FALSE(e->clip_rect);
    EXPECT_EQ(e->clip_x, 0u);
    EXPECT_EQ(e->clip_y, 0u);
    EXPECT_EQ(e->clip_width, 100000u);
    EXPECT_EQ(e->clip_height, 100000u);

    // With no maker registered the next effect is built with a null SHADER, and collecting
    // parameters for it must return without touching one.
    set_shader_maker(nullptr, ShaderLanguage::NONE);
    effect* without = make_effect();
    EXPECT_EQ(without->SHADER, nullptr) << "a renderer without shaders gives none";
    effect_collect_parameters(without, nullptr);  // nothing to fill, nothing happens
}

TEST_F(EffectObject, TheTechniqueOfTheRunningLanguageGivesTheFirstPasssPrograms) {
    effect* e = make_effect();
    add_technique(e, TECHNIQUE_HLSL, "hlsl vs", "hlsl ps");
    add_technique(e, TECHNIQUE_GLSL, "glsl vs", "glsl fs");
    add_technique(e, TECHNIQUE_FX10, "fx vs", "fx10 body");
    const struct {
        ShaderLanguage language;
        const char* vertex;
        const char* fragment;
    } cases[] = {
            {ShaderLanguage::GLSL, "glsl vs", "glsl fs"},
            {ShaderLanguage::HLSL9, "hlsl vs", "hlsl ps"},
            {ShaderLanguage::FX10, "hlsl vs", "fx fx10 body"},  // only the second text changes
    };
    // This runs before the table because all three techniques are still dirty here, so the flags
    // show which one was taken.
    effect_collect_parameters_for(e, nullptr, ShaderLanguage::GLSL);
    EXPECT_TRUE(techniques[0]->DIRTY) << "the HLSL technique was not taken";
    EXPECT_FALSE(techniques[1]->DIRTY) << "the GLSL technique's change was taken";
    for (const auto& c : cases) {
        // The cases share one shader and depend on their order. HLSL9 leaves "hlsl vs" and "hlsl
        // ps"; FX10 then replaces only the second text with the technique's "fx " + "fx10 body",
        // so the vertex text seen there is the one HLSL9 left.
        effect_collect_parameters_for(e, nullptr, c.language);
        EXPECT_EQ(e->SHADER->vertex_program, c.vertex) << static_cast<int>(c.language);
        EXPECT_EQ(e->SHADER->fragment_program, c.fragment) << static_cast<int>(c.language);
    }
    // No language: the programs stay; the same texts again do not mark a side changed.
    e->SHADER->vertex_dirty = e->SHADER->fragment_dirty = false;
    effect_collect_parameters_for(e, nullptr, ShaderLanguage::NONE);
    EXPECT_EQ(e->SHADER->vertex_program, "hlsl vs");
    effect_collect_parameters_for(e, nullptr, ShaderLanguage::HLSL9);
    EXPECT_TRUE(e->SHADER->fragment_dirty) << "fx10 text replaced by the pass's";
    EXPECT_FALSE(e->SHADER->vertex_dirty) << "unchanged vertex text";
}

TEST_F(EffectObject, UniformsAndTexturesBecomeParametersByLowerCaseNameAndTheObjectsOwnOverride) {
    effect* e = make_effect();
    auto* tint = make<uniform_float4>(TYPE_UNIFORM_FLOAT4, C1__v__PZ14uniform_float4, "Tint", &e->base);
    tint->data = {0.25f, 0.5f, 0.75f, 1.0f};
    tint->base.reg = 3;
    auto* gain = make<uniform_float>(TYPE_UNIFORM_FLOAT, C1__v__PZ13uniform_float, "gain", &e->base);
    gain->data = 2.0f;
    texture layer0{};
    // This address is no real texture and is only compared, so collecting must copy the pointer
    // without reading through it.
    layer0.TEXTURE = reinterpret_cast<Texture*>(0x1234);
    make<uniform_texture>(TYPE_UNIFORM_TEXTURE, C1__v__PZ15uniform_texture, "Mask", &e->base)->texture = &layer0;
    make<uniform_texture>(TYPE_UNIFORM_TEXTURE, C1__v__PZ15uniform_texture, "empty", &e->base);
    // A technique among the uniforms must add nothing to the parameter lists; the counts checked
    // below would show it.
    make<technique>(TYPE_TECHNIQUE, C1__v__PZ9technique, "arb", &e->base)->profile = TECHNIQUE_ARB;

    // The drawn object's own uniform (other spelling) replaces the value; its texture is added.
    object* drawn = make_object(TYPE_OBJECT, "drawn");
    layer->tree_add(nullptr, drawn);
    // Names are matched by their lower-case id, so GAIN meets gain and its 5 replaces the 2 in the
    // collected record. No third uniform appears.
    auto* own = make<uniform_float>(TYPE_UNIFORM_FLOAT, C1__v__PZ13uniform_float, "GAIN", drawn);
    own->data = 5.0f;
    make<uniform_texture>(TYPE_UNIFORM_TEXTURE, C1__v__PZ15uniform_texture, "own_map", drawn);

    for (int run = 0; run < 2; ++run) {  // lists are rebuilt, never appended to
        effect_collect_parameters(e, drawn);
        Shader& s = *e->SHADER;
        // Tint and gain each go into both the vertex and the fragment list. Textures have one
        // list: Mask, empty, and own_map from the drawn object, which matches no name of the
        // effect and so comes last.
        ASSERT_EQ(s.vertex_uniforms.size(), 2u);
        ASSERT_EQ(s.fragment_uniforms.size(), 2u);
        for (const auto* list : {&s.vertex_uniforms, &s.fragment_uniforms}) {
            const UniformRecord& t = (*list)[0];
            EXPECT_EQ(t.kind, UNIFORM_FLOAT4);
            EXPECT_EQ(t.name, "Tint");
            // The record keeps the spelling of the name, "Tint", while its id is that of "tint".
            EXPECT_EQ(t.name_id, symbol_id("tint"));
            EXPECT_EQ(t.register_index, 3);
            EXPECT_EQ(t.register_count, 4);
            EXPECT_EQ(t.values[2], 0.75f);
            EXPECT_EQ((*list)[1].kind, UNIFORM_FLOAT);
            EXPECT_EQ((*list)[1].values[0], 5.0f) << "overridden by the object's GAIN";
        }
        ASSERT_EQ(s.texture_uniforms.size(), 3u);
        EXPECT_EQ(s.texture_uniforms[0].kind, UNIFORM_TEXTURE);
        EXPECT_EQ(s.texture_uniforms[0].name_id, symbol_id("mask"));
        EXPECT_EQ(s.texture_uniforms[0].texture, layer0.TEXTURE);
        EXPECT_EQ(s.texture_uniforms[1].texture, nullptr) << "a uniform_texture without texture";
        EXPECT_EQ(s.texture_uniforms[2].name, "own_map");
    }
    EXPECT_EQ(gain->data, 2.0f) << "the effect's own uniform keeps its value";
}

TEST_F(EffectObject, TheRendererForgetsADestroyedEffect) {
    RecordingRenderer renderer;
    Renderer* previous = active_renderer();
    set_active_renderer(&renderer);
    effect* e = make_effect();
    // The test runs the destructor itself, so TearDown must not find the effect in the list.
    effects.clear();
    renderer.material_cache.effect = e;
    // Clearing the flags first ensures that the ones checked below were raised by the destructor.
    renderer.dirty.material = MaterialDirty{};
    D1__v__PZ6effect(e);
    EXPECT_EQ(renderer.material_cache.effect, nullptr);
    EXPECT_TRUE(renderer.dirty.material.effect);
    EXPECT_TRUE(renderer.dirty.material.changed);
    EXPECT_EQ(e->SHADER, nullptr);
    // The recording renderer is a local of this test, so the earlier one has to be active again
    // before it goes out of scope.
    set_active_renderer(previous);
}

}  // namespace

// Shader: the base of every shader program, and NullShader, the base of the device shaders.
//
// A shader holds a vertex and a fragment program text and the uniform lists an effect fills. Setting
// a program text raises that side's dirty flag only when the text changed, so a device shader
// compiles again only after a real change. Shader answers -1 ("not supported") from every operation
// with a result; NullShader answers 0 and does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Texture;
struct mesh_component;

// UniformRecord kinds.
enum UniformKind : int32_t {
    UNIFORM_FLOAT = 1, UNIFORM_FLOAT2 = 2, UNIFORM_FLOAT3 = 3, UNIFORM_FLOAT4 = 4,
    UNIFORM_MATRIX2 = 5, UNIFORM_MATRIX3 = 6, UNIFORM_MATRIX4 = 7, UNIFORM_TEXTURE = 9,
};

// One shader parameter.
struct UniformRecord {
    int32_t kind = 0;
    int32_t name_id = 0;  // the context's symbol id of the lower-case name
    int16_t register_index = 0;
    int16_t register_count = 0;
    float values[16] = {};
    std::string name;
    Texture* texture = nullptr;  // the device texture of a texture parameter
};

class Shader {
public:
    virtual ~Shader();
    virtual int32_t compile_vertex_program(const std::string& text);
    virtual int32_t compile_fragment_program(const std::string& text);
    virtual int32_t link();
    virtual int32_t bind();
    virtual int32_t unbind();
    virtual void set_vertex_uniform(const UniformRecord& uniform);
    virtual void set_fragment_uniform(const UniformRecord& uniform);
    virtual void begin_vertex_uniforms();
    virtual void begin_fragment_uniforms();
    virtual int32_t enable_vertex_attributes(mesh_component& component);
    virtual int32_t disable_vertex_attributes(mesh_component& component);
    // Stores the text; raises vertex_dirty (fragment_dirty) when it differs from the stored one.
    virtual void set_vertex_source(const std::string& text);
    virtual void set_fragment_source(const std::string& text);

    std::vector<UniformRecord> vertex_uniforms;
    std::vector<UniformRecord> fragment_uniforms;
    std::vector<UniformRecord> texture_uniforms;
    std::string vertex_program;
    std::string fragment_program;
    bool vertex_compiled = false;
    bool fragment_compiled = false;
    bool vertex_dirty = false;
    bool fragment_dirty = false;
};

class NullShader : public Shader {
public:
    int32_t compile_vertex_program(const std::string& text) override;
    int32_t compile_fragment_program(const std::string& text) override;
    int32_t link() override;
    int32_t bind() override;
    int32_t unbind() override;
    int32_t enable_vertex_attributes(mesh_component& component) override;
    int32_t disable_vertex_attributes(mesh_component& component) override;
};

// Which program texts the running renderer's shaders take from a technique.
enum class ShaderLanguage : int32_t { NONE = 0, GLSL = 1, HLSL9 = 2, FX10 = 3 };

// Makes a new shader of the running renderer, or null when it has no shader kind.
using ShaderMaker = Shader* (*)();

// Installs the maker and language of the renderer the runtime runs (null, NONE: no shaders). The
// runtime context installs them when it chooses its renderer and removes them before it goes.
void set_shader_maker(ShaderMaker maker, ShaderLanguage language);
// A new shader from the installed maker, owned by the caller; null without one.
Shader* create_shader();
// The language of the installed maker; NONE without one.
ShaderLanguage active_shader_language();

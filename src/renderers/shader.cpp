// The shader bases: Shader refuses, NullShader accepts and does nothing.
#include "renderers/shader.h"

namespace {

// Gives shaders their default behaviour and holds the one installed maker through which new
// shaders are created. Both source setters pass through this helper, which compares before it
// copies, so setting an identical text again leaves the dirty flag as it was. The flag is only
// ever raised here; lowering it is left to whoever consumes the text.
void store_source(std::string& stored, const std::string& text, bool& dirty) {
    if (stored == text) return;
    stored = text;
    dirty = true;
}

}  // namespace

Shader::~Shader() = default;
int32_t Shader::compile_vertex_program(const std::string&) { return -1; }
int32_t Shader::compile_fragment_program(const std::string&) { return -1; }
int32_t Shader::link() { return -1; }
int32_t Shader::bind() { return -1; }
int32_t Shader::unbind() { return -1; }
// NullShader does not override the uniform calls or the source setters, so it shares these empty
// bodies and the change tracking below.
void Shader::set_vertex_uniform(const UniformRecord&) {}
void Shader::set_fragment_uniform(const UniformRecord&) {}
void Shader::begin_vertex_uniforms() {}
void Shader::begin_fragment_uniforms() {}
int32_t Shader::enable_vertex_attributes(mesh_component&) { return -1; }
int32_t Shader::disable_vertex_attributes(mesh_component&) { return -1; }
void Shader::set_vertex_source(const std::string& text) { store_source(vertex_program, text, vertex_dirty); }
void Shader::set_fragment_source(const std::string& text) { store_source(fragment_program, text, fragment_dirty); }

int32_t NullShader::compile_vertex_program(const std::string&) { return 0; }
int32_t NullShader::compile_fragment_program(const std::string&) { return 0; }
int32_t NullShader::link() { return 0; }
int32_t NullShader::bind() { return 0; }
int32_t NullShader::unbind() { return 0; }
int32_t NullShader::enable_vertex_attributes(mesh_component&) { return 0; }
int32_t NullShader::disable_vertex_attributes(mesh_component&) { return 0; }

namespace {
ShaderMaker g_shader_maker = nullptr;
ShaderLanguage g_shader_language = ShaderLanguage::NONE;
}  // namespace

void set_shader_maker(ShaderMaker maker, ShaderLanguage language) {
    g_shader_maker = maker;
    // A null maker forces NONE whatever language was passed, so a language is never reported while
    // create_shader can only return null.
    g_shader_language = maker ? language : ShaderLanguage::NONE;
}

Shader* create_shader() { return g_shader_maker ? g_shader_maker() : nullptr; }

ShaderLanguage active_shader_language() { return g_shader_language; }

// GLSLShader: the shader of the OpenGL renderer, one GLSL program object made from a vertex and a
// fragment program text through the ARB shader-object entry points.
//
// Invariants:
// - The program object is made by the first compile and lives as long as the shader; it holds at
//   most one shader object per side: a side compiled again replaces the one attached before.
// - The active-uniform table is rebuilt by every successful link and lists each active uniform once,
//   under the symbol id of its lower-case name, with the location the driver gives it.
// - Every operation answers -1, or does nothing, when the driver lacks GL_ARB_shader_objects.
// - No GL header is included here (Qt's translation units may include this one).
// Main thread only, with the renderer's context current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "renderers/shader.h"
#include "support/geometry/vector_types.h"

class OpenGLRenderer;

class GLSLShader : public NullShader {
public:
    // One entry of the active-uniform table.
    struct ActiveUniform {
        int32_t kind = 0;      // UniformKind of a float, vector or matrix; 0 for any other type
        int32_t name_id = 0;   // symbol id of the lower-case name
        int32_t location = -1;
        std::string name;      // as the driver spells it
    };

    // renderer: the one whose texture layer 0 and eye position feed the fragment side's built-in
    // uniforms; null leaves those out.
    explicit GLSLShader(OpenGLRenderer* renderer);
    // Deletes the program object and its shader objects.
    ~GLSLShader() override;

    // Empty text: -1 without making anything. Otherwise compiles a shader object of the side and, on
    // success, attaches it in place of the side's previous one: 0. A failed compile logs WARN "GLSL
    // Vertex|Fragment shader compilation failed, <driver log>" and answers -1.
    int32_t compile_vertex_program(const std::string& text) override;
    int32_t compile_fragment_program(const std::string& text) override;
    // Links; failure: WARN "GLSL shader link failed, <driver log>", -1. Success rebuilds the table
    // (INFO "uniform_float <name>" … "uniform_matrix4 <name>" per float or matrix uniform) and finds
    // the "tangent" and "binormal" attributes; 0.
    int32_t link() override;
    // Uses the program (no program) when a side compiled; 0.
    int32_t bind() override;
    int32_t unbind() override;
    // Sets the first table entry with the record's name id and kind from the record's values.
    void set_vertex_uniform(const UniformRecord& uniform) override;
    void set_fragment_uniform(const UniformRecord& uniform) override;
    // The samplers "DIFFUSE_MAP", "AMBIENT_MAP" and "BUMP_MAP" read texture units 0, 1 and 2.
    void begin_vertex_uniforms() override;
    // The samplers as above, then "DIFFUSE_EXTENT" (vec4, the EXTENT of the renderer's texture layer 0)
    // and "eye_pos" (vec3, the renderer's eye position) where the program has them.
    void begin_fragment_uniforms() override;
    // The tangent and binormal attribute arrays from the component's vertices, where the program has
    // those attributes.
    int32_t enable_vertex_attributes(mesh_component& component) override;
    int32_t disable_vertex_attributes(mesh_component& component) override;

    const std::vector<ActiveUniform>& active_uniforms() const { return uniforms_; }
    uint32_t program() const { return program_; }
    int32_t tangent_location() const { return tangent_; }
    int32_t binormal_location() const { return binormal_; }

    vec3 eye_position{0, 0, 0};  // used when the shader has no renderer

private:
    int32_t compile_side(const std::string& text, bool vertex);
    void set_uniform(const UniformRecord& uniform);
    void bind_samplers();

    OpenGLRenderer* renderer_;
    std::vector<ActiveUniform> uniforms_;
    uint32_t program_ = 0;
    uint32_t vertex_object_ = 0, fragment_object_ = 0;
    int32_t tangent_ = -1, binormal_ = -1;
};

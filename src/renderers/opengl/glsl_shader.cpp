// GLSLShader: compiling, linking and feeding a GLSL program through the ARB shader-object entry
// points.
//
// Invariant: program_ is 0 or a program object of the current context; vertex_object_ and
// fragment_object_ are 0 or shader objects attached to it.
#include "renderers/opengl/glsl_shader.h"

#include <GL/glew.h>

#include <cassert>
#include <cctype>
#include <cstddef>

#include "renderers/opengl/opengl_renderer.h"
#include "support/core/error_log.h"
#include "support/core/symbol_names.h"

namespace {

// Builds one GLSL program from vertex and fragment text and feeds it uniforms, sampler units and
// per-vertex tangent arrays. Both compile methods go through compile_side, which creates the
// program on first use and attaches the shader. link then fills uniforms_ and the attribute
// locations, which set_uniform and the vertex attribute methods rely on, so it has to come after
// compiling. The uniform calls act on the program in use, so bind comes before them. This check
// requires both the extension flag and a loaded entry point, and it guards the public paths that
// call GL.
bool has_shader_objects() { return GLEW_ARB_shader_objects && glCreateProgramObjectARB; }

// The driver's info log of a shader or program object.
std::string info_log(GLhandleARB object) {
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    // The reported length counts the terminating null, so a log without text gives an empty string
    // here or after the resize below.
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    glGetInfoLogARB(object, length, &written, text.data());
    // The written count leaves out the terminator, so the string is cut to the text itself: a
    // length of 12 with 11 written gives 11 characters.
    text.resize(static_cast<size_t>(written > 0 ? written : 0));
    return text;
}

// The table kind of a GL uniform type and its log word; kind 0 for the types not set by value.
int32_t kind_of(GLenum type, const char** word) {
    switch (type) {
    case GL_FLOAT: *word = "uniform_float"; return UNIFORM_FLOAT;
    case GL_FLOAT_VEC2_ARB: *word = "uniform_float2"; return UNIFORM_FLOAT2;
    case GL_FLOAT_VEC3_ARB: *word = "uniform_float3"; return UNIFORM_FLOAT3;
    case GL_FLOAT_VEC4_ARB: *word = "uniform_float4"; return UNIFORM_FLOAT4;
    case GL_FLOAT_MAT2_ARB: *word = "uniform_matrix2"; return UNIFORM_MATRIX2;
    case GL_FLOAT_MAT3_ARB: *word = "uniform_matrix3"; return UNIFORM_MATRIX3;
    case GL_FLOAT_MAT4_ARB: *word = "uniform_matrix4"; return UNIFORM_MATRIX4;
    // Samplers, integers and the other types land here. They stay in the uniform table with kind 0
    // but are not logged, and set_uniform has no call for them; the known samplers are set by
    // bind_samplers.
    default: *word = nullptr; return 0;
    }
}

std::string lower_case(std::string text) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The renderer may be null: begin_fragment_uniforms then falls back to the shader's own
// eye_position and skips the extent.
GLSLShader::GLSLShader(OpenGLRenderer* renderer) : renderer_(renderer) {}

GLSLShader::~GLSLShader() {
    if (!program_ || !has_shader_objects()) return;
    for (GLhandleARB side : {vertex_object_, fragment_object_})
        if (side) {
            // GL only marks a shader for deletion while it is attached to a program, so it is
            // detached first and goes at once.
            glDetachObjectARB(program_, side);
            glDeleteObjectARB(side);
        }
    glDeleteObjectARB(program_);
}

int32_t GLSLShader::compile_side(const std::string& text, bool vertex) {
    if (!has_shader_objects() || text.empty()) return -1;
    // Each side has its own extension, so a driver may accept one side and refuse the other.
    if (vertex ? !GLEW_ARB_vertex_shader : !GLEW_ARB_fragment_shader) return -1;
    // Whichever side is compiled first creates the program, and the other joins it. The program is
    // kept even if this compile fails.
    if (!program_) program_ = glCreateProgramObjectARB();
    if (!program_) return -1;
    GLhandleARB object = glCreateShaderObjectARB(vertex ? GL_VERTEX_SHADER_ARB : GL_FRAGMENT_SHADER_ARB);
    if (!object) return -1;
    const GLcharARB* source = text.c_str();
    // The length is passed explicitly, so GL does not search the text for a terminator.
    const GLint length = static_cast<GLint>(text.size());
    glShaderSourceARB(object, 1, &source, &length);
    glCompileShaderARB(object);
    GLint compiled = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (!compiled) {
        log_printf(LOG_WARN, "GLSL %s shader compilation failed, %s", vertex ? "Vertex" : "Fragment",
                   info_log(object).c_str());
        // Only the new object is dropped; a shader of this side that compiled earlier stays
        // attached. The log has to be read before this deletion.
        glDeleteObjectARB(object);
        return -1;
    }
    // A side compiled again replaces its shader: two of one side in one program cannot link.
    uint32_t& previous = vertex ? vertex_object_ : fragment_object_;
    if (previous) {
        glDetachObjectARB(program_, previous);
        glDeleteObjectARB(previous);
    }
    glAttachObjectARB(program_, object);
    // previous refers to the member for this side, so this records the new shader for the
    // destructor and for a later replacement.
    previous = object;
    return 0;
}

int32_t GLSLShader::compile_vertex_program(const std::string& text) { return compile_side(text, true); }

int32_t GLSLShader::compile_fragment_program(const std::string& text) { return compile_side(text, false); }

int32_t GLSLShader::link() {
    if (!has_shader_objects() || !program_) return -1;
    glLinkProgramARB(program_);
    GLint linked = 0;
    glGetObjectParameterivARB(program_, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
        log_printf(LOG_WARN, "GLSL shader link failed, %s", info_log(program_).c_str());
        return -1;
    }
    // Locations can change with each successful link, so the old table is discarded and rebuilt. A
    // failed link returns above and leaves the table as it was.
    uniforms_.clear();
    GLint count = 0;
    glGetObjectParameterivARB(program_, GL_OBJECT_ACTIVE_UNIFORMS_ARB, &count);
    if (count <= 0) return 0;
    GLint longest = 0;
    glGetObjectParameterivARB(program_, GL_OBJECT_ACTIVE_UNIFORM_MAX_LENGTH_ARB, &longest);
    if (longest <= 0) {
        log_printf(LOG_WARN, "failed to retrieve uniform information");
        return -1;
    }
    // One buffer serves every uniform; only the reported length is taken from it below, so the
    // tail of a longer earlier name does not leak into a shorter one.
    std::string name(static_cast<size_t>(longest) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniformARB(program_, static_cast<GLuint>(i), longest + 1, &length, &size, &type, name.data());
        ActiveUniform entry;
        entry.name.assign(name.data(), static_cast<size_t>(length > 0 ? length : 0));
        // The id comes from the lower-case name, so records match whatever the case in the shader,
        // while the location query below needs the exact spelling. For LightDir the id is that of
        // lightdir, but the location is asked for LightDir.
        entry.name_id = symbol_id(lower_case(entry.name).c_str());
        const char* word = nullptr;
        entry.kind = kind_of(type, &word);
        if (word) log_printf(LOG_INFO, "%s %s", word, entry.name.c_str());
        // GL answers -1 for built-in uniforms, whose names start with gl_; set_uniform skips such
        // entries.
        entry.location = glGetUniformLocationARB(program_, entry.name.c_str());
        uniforms_.push_back(std::move(entry));
    }
    if (GLEW_ARB_vertex_shader) {
        // These names are fixed and case-sensitive. A shader that does not use one yields -1,
        // which the vertex attribute methods take as absent.
        tangent_ = glGetAttribLocationARB(program_, "tangent");
        binormal_ = glGetAttribLocationARB(program_, "binormal");
    }
    return 0;
}

int32_t GLSLShader::bind() {
    // compile_side and link do not set these two flags themselves; until one of them is set,
    // nothing is bound, and the answer is still 0.
    if (has_shader_objects() && program_ && (vertex_compiled || fragment_compiled)) glUseProgramObjectARB(program_);
    return 0;
}

int32_t GLSLShader::unbind() {
    if (has_shader_objects() && program_ && (vertex_compiled || fragment_compiled)) glUseProgramObjectARB(0);
    return 0;
}

void GLSLShader::set_uniform(const UniformRecord& uniform) {
    if (!has_shader_objects() || !program_) return;
    for (const ActiveUniform& entry : uniforms_) {
        // Name and kind must both match: a float3 record for a uniform declared as vec4 is ignored
        // rather than sent with the wrong size.
        if (entry.name_id != uniform.name_id || entry.kind != uniform.kind) continue;
        if (entry.location < 0) return;
        const GLfloat* v = uniform.values;
        switch (entry.kind) {
        case UNIFORM_FLOAT: glUniform1fvARB(entry.location, 1, v); break;
        case UNIFORM_FLOAT2: glUniform2fvARB(entry.location, 1, v); break;
        case UNIFORM_FLOAT3: glUniform3fvARB(entry.location, 1, v); break;
        case UNIFORM_FLOAT4: glUniform4fvARB(entry.location, 1, v); break;
        // The count of 1 sets a single matrix, and GL_FALSE means no transposing, so the values
        // must already be in column order.
        case UNIFORM_MATRIX2: glUniformMatrix2fvARB(entry.location, 1, GL_FALSE, v); break;
        case UNIFORM_MATRIX3: glUniformMatrix3fvARB(entry.location, 1, GL_FALSE, v); break;
        case UNIFORM_MATRIX4: glUniformMatrix4fvARB(entry.location, 1, GL_FALSE, v); break;
        default: break;
        }
        return;
    }
}

// Both sides are linked into one program and share its uniforms, so the vertex and fragment
// setters do the same thing.
void GLSLShader::set_vertex_uniform(const UniformRecord& uniform) { set_uniform(uniform); }

void GLSLShader::set_fragment_uniform(const UniformRecord& uniform) { set_uniform(uniform); }

void GLSLShader::bind_samplers() {
    // The position in this list is the texture unit: DIFFUSE_MAP reads unit 0, AMBIENT_MAP unit 1
    // and BUMP_MAP unit 2, the order of the material's texture0 to texture2. A name the program
    // does not use has location -1 and is passed over.
    static const char* const kSamplers[] = {"DIFFUSE_MAP", "AMBIENT_MAP", "BUMP_MAP"};
    for (GLint unit = 0; unit < 3; ++unit) {
        const GLint location = glGetUniformLocationARB(program_, kSamplers[unit]);
        if (location >= 0) glUniform1iARB(location, unit);
    }
}

void GLSLShader::begin_vertex_uniforms() {
    // bind_samplers makes no checks of its own, so its callers test for a program first.
    if (has_shader_objects() && program_) bind_samplers();
}

void GLSLShader::begin_fragment_uniforms() {
    if (!has_shader_objects() || !program_) return;
    bind_samplers();
    const GLint extent = glGetUniformLocationARB(program_, "DIFFUSE_EXTENT");
    // Passes the four floats of EXTENT starting at x, as the last set_material left them in the
    // cache.
    if (extent >= 0 && renderer_) glUniform4fvARB(extent, 1, &renderer_->material_cache.texture0.EXTENT.x);
    const GLint eye = glGetUniformLocationARB(program_, "eye_pos");
    if (eye >= 0) glUniform3fvARB(eye, 1, renderer_ ? &renderer_->eye_position.x : &eye_position.x);
}

int32_t GLSLShader::enable_vertex_attributes(mesh_component& component) {
    if (!has_shader_objects() || !GLEW_ARB_vertex_shader || !component.vertices) return 0;
    const auto* base = reinterpret_cast<const char*>(component.vertices);
    const GLsizei stride = static_cast<GLsizei>(sizeof(vertex));
    // Each pair ties an attribute location to the place of its three floats inside a vertex.
    const std::pair<int32_t, size_t> arrays[] = {{tangent_, offsetof(vertex, tangent)},
                                                 {binormal_, offsetof(vertex, binormal)}};
    for (const auto& [location, offset] : arrays) {
        if (location < 0) continue;
        glEnableVertexAttribArrayARB(static_cast<GLuint>(location));
        // The pointers lead into the component's own vertex array, which GL reads at draw time, so
        // the array has to stay in place until the draw is done.
        glVertexAttribPointerARB(static_cast<GLuint>(location), 3, GL_FLOAT, GL_FALSE, stride, base + offset);
    }
    return 0;
}

int32_t GLSLShader::disable_vertex_attributes(mesh_component&) {
    if (!has_shader_objects() || !GLEW_ARB_vertex_shader) return 0;
    // Goes by the locations alone and ignores the component, so it also works after the
    // component's vertices have been freed.
    for (int32_t location : {tangent_, binormal_})
        if (location >= 0) glDisableVertexAttribArrayARB(static_cast<GLuint>(location));
    return 0;
}

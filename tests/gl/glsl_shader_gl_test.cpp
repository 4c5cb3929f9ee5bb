// GLSLShader on a real GL context: compile and link failures logged with the driver's text, the
// active-uniform table built from the linked program, and uniform values reaching the program by
// their names.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gl_test_context.h"
#include "helpers/log_capture.h"
#include "renderers/opengl/glsl_shader.h"
#include "renderers/opengl/opengl_renderer.h"
#include "support/core/symbol_names.h"

namespace {

constexpr int kSize = 32;

// Passes positions through without a matrix, so glVertex2f takes clip coordinates and a quad from
// -1 to 1 fills the window.
const char* const kVertex = "void main() { gl_Position = gl_Vertex; }";
// Several uniforms of different kinds, so that their locations need not follow their table order.
const char* const kFragment =
        "uniform float Gain;\n"
        "uniform mat4 Unused_matrix;\n"
        "uniform vec4 Color;\n"
        "uniform sampler2D DIFFUSE_MAP;\n"
        "void main() {\n"
        "  vec4 sampled = texture2D(DIFFUSE_MAP, vec2(0.5)) * Unused_matrix[0][0];\n"
        "  gl_FragColor = vec4(Color.rgb * Gain, 1.0) + vec4(0.0, 0.0, 0.0, sampled.a);\n"
        "}\n";

class GlslShader : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        context = TestGlContext::create(kSize, kSize, &reason);
        // The skip returns from SetUp, but TearDown still runs; resetting the null pointers there
        // does nothing.
        if (!context) GTEST_SKIP() << reason;
        renderer = std::make_unique<OpenGLRenderer>(nullptr, context.get());
        ASSERT_TRUE(renderer->is_ready());
        // GLEW's extension flags mean nothing before GLEW is initialised, so this check follows
        // the renderer's creation.
        if (!GLEW_ARB_shader_objects) GTEST_SKIP() << "no GLSL on this driver";
    }
    void TearDown() override {
        // The renderer was given a raw pointer to the context, so it must go first.
        renderer.reset();
        context.reset();
    }

    static UniformRecord record(const char* lower_name, int32_t kind, std::initializer_list<float> values) {
        UniformRecord r;
        r.kind = kind;
        r.name_id = symbol_id(lower_name);
        // Copies just the values given and does not check their number, so a list must not be
        // longer than r.values.
        std::copy(values.begin(), values.end(), r.values);
        return r;
    }

    // A full-window quad through the bound program; the colour of its centre as 0xRRGGBB.
    static uint32_t draw_and_read() {
        // All quads lie at the same depth; with the usual less-than test a second draw would be
        // rejected and the old colour read again.
        glDisable(GL_DEPTH_TEST);
        glViewport(0, 0, kSize, kSize);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        glFinish();
        uint8_t p[4] = {};
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        // Alpha is dropped: bytes 0, 255, 0, 255 become 0x00FF00.
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }

    std::unique_ptr<TestGlContext> context;
    std::unique_ptr<OpenGLRenderer> renderer;
};

TEST_F(GlslShader, EmptyTextMakesNothing) {
    GLSLShader shader(renderer.get());
    EXPECT_EQ(shader.compile_vertex_program(""), -1);
    EXPECT_EQ(shader.compile_fragment_program(""), -1);
    EXPECT_EQ(shader.program(), 0u);
}

TEST_F(GlslShader, CompileAndLinkFailuresLogTheDriversText) {
    const char* const broken = "void main() { this is not a shader; }";
    const struct {
        bool vertex;
        const char* text;
    } cases[] = {{true, "GLSL Vertex shader compilation failed, "}, {false, "GLSL Fragment shader compilation failed, "}};
    for (const auto& c : cases) {
        GLSLShader shader(renderer.get());
        // A new capture for each case, so one stage's message cannot satisfy the check for the
        // other.
        LogCapture log;
        EXPECT_EQ(c.vertex ? shader.compile_vertex_program(broken) : shader.compile_fragment_program(broken), -1);
        bool with_driver_text = false;
        for (const std::string& line : log.lines()) {
            const size_t at = line.find(c.text);
            // Asks for at least two characters after the prefix, so the prefix alone, or with just
            // a line end, does not pass as driver text. With a prefix of 10 characters at position
            // 0, a line of 11 fails and one of 12 passes.
            if (at != std::string::npos && line.size() > at + std::string(c.text).size() + 1) with_driver_text = true;
        }
        EXPECT_TRUE(with_driver_text) << c.text;
    }
    GLSLShader shader(renderer.get());
    // A function that is declared but never defined still compiles; the missing body is noticed
    // only when linking, which is the failure wanted here.
    ASSERT_EQ(shader.compile_fragment_program("vec4 undefined_here();\nvoid main() { gl_FragColor = undefined_here(); }"),
              0);
    LogCapture log;
    EXPECT_EQ(shader.link(), -1);
    EXPECT_TRUE(log.contains("GLSL shader link failed, "));
}

TEST_F(GlslShader, UniformsAreFoundAndSetByTheirNames) {
    GLSLShader shader(renderer.get());
    ASSERT_EQ(shader.compile_vertex_program(kVertex), 0);
    ASSERT_EQ(shader.compile_fragment_program(kFragment), 0);
    ASSERT_EQ(shader.compile_fragment_program(kFragment), 0) << "a side compiled again replaces its shader";
    LogCapture log;
    ASSERT_EQ(shader.link(), 0);
    EXPECT_TRUE(log.contains("uniform_float4 Color"));
    EXPECT_TRUE(log.contains("uniform_float Gain"));
    EXPECT_TRUE(log.contains("uniform_matrix4 Unused_matrix"));
    const GLSLShader::ActiveUniform* color = nullptr;
    const GLSLShader::ActiveUniform* sampler = nullptr;
    for (const auto& u : shader.active_uniforms()) {
        if (u.name == "Color") color = &u;
        if (u.name == "DIFFUSE_MAP") sampler = &u;
    }
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->name_id, symbol_id("color")) << "found under its lower-case name";
    EXPECT_EQ(color->kind, UNIFORM_FLOAT4);
    // Compared with the driver's own answer, so a table index mistaken for a location would show
    // up wherever the two differ.
    EXPECT_EQ(color->location, glGetUniformLocationARB(shader.program(), "Color"));
    ASSERT_NE(sampler, nullptr);
    EXPECT_EQ(sampler->kind, 0) << "a sampler is not set by value";

    shader.vertex_compiled = shader.fragment_compiled = true;
    shader.bind();
    shader.begin_vertex_uniforms();
    shader.begin_fragment_uniforms();
    shader.set_fragment_uniform(record("gain", UNIFORM_FLOAT, {1.0f}));
    // One value is enough: it fills the first element, the [0][0] the fragment shader reads. It
    // affects only alpha, which draw_and_read drops, so the matrix cannot change the colours
    // checked below.
    shader.set_fragment_uniform(record("unused_matrix", UNIFORM_MATRIX4, {1.0f}));
    shader.set_fragment_uniform(record("color", UNIFORM_FLOAT4, {0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(draw_and_read(), 0x00FF00u);
    // If this record were applied despite its kind, the next draw would turn red.
    shader.set_fragment_uniform(record("color", UNIFORM_FLOAT3, {1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(draw_and_read(), 0x00FF00u) << "a record of another kind sets nothing";
    // Color is declared in the fragment text, yet the vertex setter reaches it too: a linked
    // program has one set of uniforms for both stages.
    shader.set_vertex_uniform(record("color", UNIFORM_FLOAT4, {1.0f, 0.0f, 1.0f, 1.0f}));
    shader.set_fragment_uniform(record("gain", UNIFORM_FLOAT, {0.5f}));
    // Magenta times a Gain of 0.5 gives 127.5 in red and blue, which a driver may store as 127 or
    // 128; the tolerance of 1 accepts both.
    const uint32_t half_magenta = draw_and_read();
    EXPECT_NEAR(double(half_magenta >> 16), 128.0, 1.0);
    EXPECT_EQ((half_magenta >> 8) & 0xFF, 0u);
    EXPECT_NEAR(double(half_magenta & 0xFF), 128.0, 1.0);
    shader.unbind();
}

}  // namespace

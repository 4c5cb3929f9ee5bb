// The OpenGL plugin's entry points (renderers/opengl/opengl_plugin.h).
#include "renderers/opengl/opengl_plugin.h"

#include "renderers/opengl/glsl_shader.h"
#include "renderers/opengl/opengl_renderer.h"

extern "C" {

Renderer* quorel_opengl_make_renderer(WindowManager* window, GlSurface* surface, std::string* description) {
    auto* renderer = new OpenGLRenderer(window, surface);
    // The text is handed over even when the constructor gave up early, so it says nothing about
    // readiness.
    if (description) *description = renderer->description;
    return renderer;
}

Shader* quorel_opengl_make_shader(Renderer* renderer) {
    // Null, or a renderer of another class, casts to null here.
    return new GLSLShader(dynamic_cast<OpenGLRenderer*>(renderer));
}

}  // extern "C"

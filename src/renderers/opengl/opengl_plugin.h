// The boundary between the runtime and its OpenGL plugin (libquorel_opengl.so, which holds this
// folder's renderer and shader and links GLEW and the GL library): two C entry points, looked up by
// name when the first window's renderer is made. A program that opens no window therefore maps
// neither GLEW nor the GL library, nor binds GLEW's thousands of entry-point symbols at start-up.
#pragma once

#include <string>

#include "renderers/gl_surface.h"
#include "renderers/renderer.h"
#include "renderers/shader.h"

class WindowManager;

#define QUOREL_OPENGL_PLUGIN "libquorel_opengl.so"

extern "C" {
// A new OpenGL renderer drawing into the window's surface, owned by the caller, and its description
// ("OpenGL <version> <renderer><vendor>"); it may not be ready (Renderer::is_ready), its failure logged.
using OpenGLRendererMakeEntry = Renderer* (*)(WindowManager* window, GlSurface* surface, std::string* description);
// A new GLSL shader of the renderer (an OpenGL renderer of the plugin, or null), owned by the caller.
using GlslShaderMakeEntry = Shader* (*)(Renderer* renderer);
}

#define QUOREL_OPENGL_MAKE_RENDERER "quorel_opengl_make_renderer"
#define QUOREL_OPENGL_MAKE_SHADER "quorel_opengl_make_shader"

// The main window, touch driver and renderer of a windowed program, and the choices behind them.
//
// The main window is made from the program's WINDOW object (type, frame, stacking, then its stored
// title, geometry, margins, bands and minimum size) with the fullscreen, vsync and fsaa options.
// The touch driver follows the touch setting (platform/touch/touch_selection.h) and takes the
// window's touches. The OpenGL renderer draws into it; there is no Direct3D on this platform. The
// renderer lives in the OpenGL plugin, opened when the first renderer is made.
// Once the renderer is chosen the window's frames are started and the window is shown when the
// event loop first turns.
#include "host/startup/renderer_choice.h"

#include <strings.h>

#include <memory>
#include <string>

#include "host/startup/frame_loop.h"
#include "host/startup/quorel_context.h"
#include "objects/core/object_exports.h"
#include "objects/visual/visual_objects.h"
#include "objects/system/window_object.h"
#include "platform/touch/touch_selection.h"
#include "platform/window/gui_application.h"
#include "platform/window/touch_manager.h"
#include "platform/window/window_manager.h"
#include "platform/posix/system/runtime_plugin.h"
#include "renderers/opengl/opengl_plugin.h"
#include "renderers/renderer.h"
#include "renderers/texture_manager.h"
#include "support/core/error_log.h"
#include "support/core/runtime_switches.h"

namespace {

WindowManager* current_main_window() { return QuorelContext::instance()->main_window(); }


// The OpenGL plugin's entry points, looked up once; null when the plugin cannot be opened (logged).
OpenGLRendererMakeEntry opengl_renderer_maker() {
    static const auto make = reinterpret_cast<OpenGLRendererMakeEntry>(
        runtime_plugin_symbol(QUOREL_OPENGL_PLUGIN, QUOREL_OPENGL_MAKE_RENDERER));
    return make;
}

GlslShaderMakeEntry glsl_shader_maker() {
    static const auto make =
        reinterpret_cast<GlslShaderMakeEntry>(runtime_plugin_symbol(QUOREL_OPENGL_PLUGIN, QUOREL_OPENGL_MAKE_SHADER));
    return make;
}

// The OpenGL renderer over the main window, or null when it cannot draw.
std::unique_ptr<Renderer> make_opengl_renderer(WindowManager* window) {
    GlSurface* surface = window ? window->gl_surface() : nullptr;
    if (!surface) {
        log_printf(LOG_ERROR, "unable to activate OpenGL rendering context.");
        return nullptr;
    }
    OpenGLRendererMakeEntry make = opengl_renderer_maker();
    if (!make) return nullptr;
    std::string description;
    std::unique_ptr<Renderer> made(make(window, surface, &description));
    if (!made->is_ready()) return nullptr;
    if (WINDOW* w = program_window()) {
        string_release(w->renderer);
        w->renderer = string_from_std_string(description);
        made->set_clear_color(w->color);
    }
    return made;
}

// A GLSL shader of the active OpenGL renderer: the runtime's shader maker while it draws (the plugin
// is open by then, since the renderer came from it).
Shader* make_glsl_shader() {
    GlslShaderMakeEntry make = glsl_shader_maker();
    return make ? make(device_renderer()) : nullptr;
}

}  // namespace

RendererBackend renderer_backend_for(const std::string& option) {
    const char* name = option.c_str();
    if (strcasecmp(name, "auto") == 0 || strcasecmp(name, "opengl") == 0) return RendererBackend::OPENGL;
    if (strcasecmp(name, "dx9") == 0 || strcasecmp(name, "directx9") == 0) return RendererBackend::DIRECTX9;
    if (strcasecmp(name, "dx10") == 0 || strcasecmp(name, "directx10") == 0) return RendererBackend::DIRECTX10;
    return RendererBackend::NONE;
}

bool renderer_is_none(const std::string& option) { return strcasecmp(option.c_str(), "none") == 0; }

bool renderer_is_windowless(const std::string& option) {
    return renderer_is_none(option) || strcasecmp(option.c_str(), "null") == 0;
}

void QuorelContext::create_window() {
    if (main_window_) return;
    // A program whose WINDOW was never constructed gets the window of a freshly constructed one.
    WINDOW defaults;
    const WINDOW* w = program_window();
    if (!w || w->base.type != TYPE_WINDOW) {
        C1__v__PZ6WINDOW(&defaults);
        w = &defaults;
    }
    WindowOptions options;
    window_object_options(w, &options);
    options.fullscreen = runtime_switches().fullscreen != 0;
    options.vsync = runtime_switches().vsync != 0;
    options.fsaa = runtime_switches().fsaa != 0;
    auto made = std::make_unique<WindowManager>(options.type);
    std::string reason;
    if (!made->create_native(options, &reason)) {
        // Start-up then fails with -1 instead of ending the process here, so the caller can report.
        log_printf(LOG_ERROR, "couldn't create window. (%s)", reason.c_str());
        return;
    }
    main_window_ = std::move(made);
    set_main_window(main_window_.get());
    apply_window_object(w, *main_window_);
    // Pointer positions of visual objects are scaled by the window's device pixels.
    const float scale = main_window_->device_pixel_ratio();
    set_display_scale(scale, scale);
}

void QuorelContext::choose_touch_driver() {
    // The flags' names in the order of their PredefinedFlag values from FLAG_TOUCH_AVAGO_HID.
    static const char* const kTouchFlagNames[] = {
        "_touch_avago_hid",   "_touch_irtouch_dll",      "_touch_nextwindow_dll",   "_touch_nextwindow_hid",
        "_touch_windows_7",   "_touch_ntrig_windows_7",  "_touch_quanta_windows_7", "_touch_nextwindow_windows_7",
        "_touch_primesense",
    };
    static_assert(sizeof kTouchFlagNames / sizeof *kTouchFlagNames == FLAG_TOUCH_NONE - FLAG_TOUCH_AVAGO_HID);
    if (touch_manager_) return;
    touch_manager_ = select_touch_manager(touch_option);
    const std::string tag = touch_manager_ ? touch_manager_->tag() : std::string();
    bool named = false;
    for (int f = FLAG_TOUCH_AVAGO_HID; f < FLAG_TOUCH_NONE; ++f) {
        const bool on = tag == kTouchFlagNames[f - FLAG_TOUCH_AVAGO_HID];
        set_flag(static_cast<PredefinedFlag>(f), on);
        named |= on;
    }
    set_flag(FLAG_TOUCH_NONE, !named);
    if (touch_manager_) touch_manager_->attach(main_window_.get());
}

void QuorelContext::choose_renderer() {
    // A renderer chosen before goes first, out of the active slot before it is destroyed.
    set_shader_maker(nullptr, ShaderLanguage::NONE);
    set_active_renderer(nullptr);
    renderer_.reset();
    switch (renderer_backend_for(renderer_option)) {
    case RendererBackend::OPENGL:
        renderer_ = make_opengl_renderer(main_window_.get());
        set_flag(FLAG_OPENGL, renderer_ != nullptr);
        break;
    // Direct3D does not exist on this platform: a program that asks for it draws through OpenGL.
    case RendererBackend::DIRECTX9:
    case RendererBackend::DIRECTX10:
        log_printf(LOG_WARN, "the '%s' renderer is not available on this platform; using OpenGL", renderer_option.c_str());
        set_flag(FLAG_DIRECTX9, false);
        set_flag(FLAG_DIRECTX10, false);
        renderer_ = make_opengl_renderer(main_window_.get());
        set_flag(FLAG_OPENGL, renderer_ != nullptr);
        break;
    case RendererBackend::NONE:
        break;
    }
    set_active_renderer(renderer_.get());
    // Effects made from now on get shaders of the renderer that draws them.
    if (renderer_) set_shader_maker(make_glsl_shader, ShaderLanguage::GLSL);
    else set_shader_maker(nullptr, ShaderLanguage::NONE);
    if (!main_window_) return;
    start_window_frames();
    gui_run_soon([] {
        if (WindowManager* w = current_main_window()) w->show();
    });
}

void QuorelContext::destroy_main_window() {
    if (!renderer_ && !main_window_) return;
    // No frame may run into a half-destroyed display (the event loop may turn again after this).
    if (main_window_) gui_frame_timer_stop();
    // The renderer draws into the window: it goes first, while the window's GL context still
    // exists, and leaves the active slot before (textures released later then find no renderer).
    // Page textures are the renderer's device objects: they go with it (regions are refilled on a
    // later upload).
    if (renderer_ && active_renderer() == renderer_.get()) texture_manager_->drop_page_textures();
    if (active_renderer() == renderer_.get()) {
        set_shader_maker(nullptr, ShaderLanguage::NONE);
        set_active_renderer(nullptr);
    }
    renderer_.reset();
    // The mouse and focus hooks and the WINDOW object reach the window through its registration:
    // the registration goes before the window does.
    if (::main_window() == main_window_.get()) set_main_window(nullptr);
    // The touch driver goes with the window it takes touches from.
    if (touch_manager_) {
        touch_manager_->detach(main_window_.get());
        touch_manager_.reset();
    }
    main_window_.reset();
}

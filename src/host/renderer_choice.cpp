// The main window, touch driver and renderer of a windowed program, and the choices behind them.
//
// The window and the device renderers are not part of this build yet: create_window leaves the
// program without main window (start-up then stops with an error), and the choices below record
// that no touch driver and no renderer exist.
#include "host/renderer_choice.h"

#include <strings.h>

#include "host/quorel_context.h"
#include "renderers/renderer.h"
#include "support/error_log.h"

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
    log_printf(LOG_ERROR, "No main window can be created for renderer '%s': windows are not available in this "
                          "build (use --renderer null or --renderer none)",
               renderer_option.c_str());
}

void QuorelContext::choose_touch_driver() {
    // No touch driver can be made here yet: every option ends with "no driver".
    touch_manager = nullptr;
    for (int f = FLAG_TOUCH_AVAGO_HID; f < FLAG_TOUCH_NONE; ++f) set_flag(static_cast<PredefinedFlag>(f), false);
    set_flag(FLAG_TOUCH_NONE, true);
}

void QuorelContext::choose_renderer() {
    renderer = nullptr;
    switch (renderer_backend_for(renderer_option)) {
    case RendererBackend::OPENGL:
        // The OpenGL renderer sets the flag when it exists; it cannot be made in this build.
        log_printf(LOG_ERROR, "The OpenGL renderer is not available in this build.");
        set_flag(FLAG_OPENGL, false);
        break;
    case RendererBackend::DIRECTX9:
        log_printf(LOG_ERROR, "Unfinished code path, something failed during DX9 creation.");
        set_flag(FLAG_DIRECTX9, false);
        break;
    case RendererBackend::DIRECTX10:
        log_printf(LOG_ERROR, "DirectX10 Failed to load");
        set_flag(FLAG_DIRECTX10, false);
        break;
    case RendererBackend::NONE:
        break;
    }
    set_active_renderer(renderer);
}

#include "host/startup/quorel_context.h"

#include "host/assets/asset_caches.h"
#include "objects/system/system_object.h"
#include "platform/window/window_manager.h"
#include "renderers/renderer.h"
#include "renderers/texture_manager.h"

QuorelContext::QuorelContext()
        : texture_manager_(std::make_unique<TextureManager>()), asset_caches_(std::make_unique<AssetCaches>()) {}

QuorelContext::~QuorelContext() {
    // The display first, the caches last (each cache stops its loader thread before its entries go).
    destroy_main_window();
    asset_caches_.reset();
    texture_manager_.reset();
}

WINDOW* program_window() { return reinterpret_cast<WINDOW*>(QuorelContext::instance()->window); }

SYSTEM* program_system() {
    object* system = QuorelContext::instance()->system;
    return system && system->type == TYPE_SYSTEM ? reinterpret_cast<SYSTEM*>(system) : nullptr;
}

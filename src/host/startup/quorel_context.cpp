#include "host/startup/quorel_context.h"

#include "compiler/registry/code_engine.h"
#include "host/assets/asset_caches.h"
#include "objects/system/tuning_object.h"
#include "platform/window/window_manager.h"
#include "renderers/renderer.h"

QuorelContext::QuorelContext() : asset_caches_(std::make_unique<AssetCaches>()) {
    set_asset_loader_delays_handler(&apply_asset_loader_delays);
}

QuorelContext::~QuorelContext() {
    // The display first, the engine next, the caches last (each cache stops its loader thread before
    // its entries go).
    destroy_main_window();
    engine_.reset();
    asset_caches_.reset();
}

int32_t QuorelContext::symbol_id(const char* name) {
    std::string key = name ? name : "";
    auto it = symbol_table_.find(key);
    if (it != symbol_table_.end()) return it->second;
    symbol_names_.push_back(key);
    ++last_symbol_id_;
    symbol_table_.emplace(std::move(key), last_symbol_id_);
    return last_symbol_id_;
}

const std::string& QuorelContext::symbol_name(int32_t id) const {
    static const std::string empty;
    if (id <= 0 || id > last_symbol_id_) return empty;
    return symbol_names_[id - 1];
}

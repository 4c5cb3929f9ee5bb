#include "host/startup/quorel_context.h"

#include "compiler/registry/code_engine.h"
#include "host/assets/asset_caches.h"

QuorelContext::QuorelContext() : asset_caches_(std::make_unique<AssetCaches>()) {}

QuorelContext::~QuorelContext() = default;

WINDOW* program_window() { return reinterpret_cast<WINDOW*>(QuorelContext::instance()->window); }

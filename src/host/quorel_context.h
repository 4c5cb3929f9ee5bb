// QuorelContext: the process-wide runtime context.
//
// It holds the runtime options as the option parser stores them and the intern table through which
// names (of objects, handlers and members) are compared everywhere by 32-bit id. The intern table
// only grows: an id, once given, names the same text until the process ends. Ids start at 1.
// The table is not locked: names are interned on the main thread. The context also owns the five
// asset caches for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/singleton.h"

struct AssetCaches;

class QuorelContext : public Singleton<QuorelContext> {
public:
    // Makes the asset caches (their loader threads start with the first queued load) and routes the
    // TUNING object's loader delays to the process-wide context's caches.
    QuorelContext();
    // Stops the caches' loader threads and drops the caches.
    ~QuorelContext();

    // The five asset caches (file, motion, model, texture, image); see host/asset_caches.h.
    AssetCaches& asset_caches() { return *asset_caches_; }

    // The interned id of a name (case matters); a new name gets the next id.
    int32_t symbol_id(const char* name);
    // The text of an id; "" for 0, negative ids and ids beyond the last one given.
    const std::string& symbol_name(int32_t id) const;

    // Runtime switches, kept as bytes in the option table's order.
    uint8_t show_ast = 0;
    uint8_t only_ast = 0;
    uint8_t show_llvm = 0;
    uint8_t only_llvm = 0;
    uint8_t show_globals = 0;
    uint8_t show_scene_tree = 0;
    uint8_t show_orphans = 0;
    uint8_t show_events = 0;
    uint8_t show_all_events = 0;
    uint8_t show_types = 0;
    uint8_t show_internal = 0;
    uint8_t use_dot = 0;
    uint8_t show_sql = 0;
    uint8_t show_http = 0;
    uint8_t show_load_times = 0;
    uint8_t all_warnings = 0;
    uint8_t show_timing = 0;
    uint8_t stress_gc = 0;
    uint8_t fullscreen = 0;
    uint8_t vsync = 0;
    uint8_t fsaa = 0;
    uint8_t debug_renderer = 0;

    // The runtime's value options as given (see host/runtime_options.h); nothing here checks them.
    std::string renderer_option = "auto";
    std::string compile_option;  // empty: scripts run; else the file compiled bitcode goes to
    std::string touch_option = "auto";
    std::vector<std::string> output_options;  // every output value in order, each a log sink to add
    // Arguments for LLVM's own option parser: "-info-output-file" and the value, per output value.
    std::vector<std::string> llvm_arguments;

private:
    std::unique_ptr<AssetCaches> asset_caches_;
    std::unordered_map<std::string, int32_t> symbol_table_;
    std::vector<std::string> symbol_names_;  // entry i is the name of id i + 1
    int32_t last_symbol_id_ = 0;
};

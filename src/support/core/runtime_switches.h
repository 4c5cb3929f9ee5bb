// The runtime's switches: one byte each, in the option table's order, set from the command line at
// start-up (host/startup/runtime_options.h) and read everywhere else.
//
// Invariant: written on the main thread before the program's code runs, read-only afterwards; a
// switch is 0 (off) or 1 (on).
#pragma once

#include <cstdint>

struct RuntimeSwitches {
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
    // The compiler's doubtful constructs (a name not defined, an unknown type, an ambiguous call, an
    // expression statement without effect) are errors that fail the compile instead of warnings.
    uint8_t strict = 0;
};

// The process's switches (all off until start-up sets them).
RuntimeSwitches& runtime_switches();

// What starting a program from script source needs of the script loader: load and compile a file
// into a layer, then run the module's on_init and main. The loader installs its operations; until
// then no script can be started from source.
#pragma once

#include <cstdint>
#include <string>

class Layer;

struct ScriptRunner {
    // Loads and compiles the script file into the layer (the loader sets and clears the layer slots,
    // declares the built-ins and fills the PROGRAM object); false, after logging why, on failure.
    bool (*load_script)(Layer* layer, const std::u16string& path);
    // The module's on_init__v__v when it defines one.
    void (*run_on_init)(Layer* layer);
    // The module's main__i__v; its result.
    int32_t (*run_main)(Layer* layer);
    // Optional: whether the last load_script, instead of loading, wrote the compiled program the
    // compile option asked for (the start then ends successfully without running anything).
    bool (*wrote_compiled_program)() = nullptr;
    // Optional: drops what the loader keeps for a layer; called while the layer still exists, just
    // before it is destroyed.
    void (*forget_layer)(Layer* layer) = nullptr;
    // Optional: compiles the text in a loaded layer and runs it; 0 when it ran, -1 when it could not.
    int32_t (*eval)(Layer* layer, const std::string& text) = nullptr;
};

// Installs the loader's operations; a runner with any of the first three members null removes them.
void set_script_runner(const ScriptRunner& runner);
// The installed operations; null when none are.
const ScriptRunner* script_runner();

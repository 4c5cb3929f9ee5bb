// Loading a script into a layer, running it, and evaluating texts in it at run time.
//
// A layer gets its program from source once: the loader reads the file through the file cache,
// declares the built-ins and the predefined names (the five system objects, "pi" and the platform
// flags), parses, generates the module (main, the noted methods and events, typesInit), verifies
// it and hands it to the layer's just-in-time engine. With the compile option set it writes the
// module as bitcode instead of running it. Each later evaluation compiles into a module of its own
// that reaches what the load defined by name.
//
// The loader keeps per layer what the layer itself does not hold: its engine (made by the loader
// unless one is attached already), the include context with the files included once, and the
// number of evaluations. forget_loaded_script drops it; call it while the layer still exists, just
// before destroying it.
// Everything here runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/values/string_utils.h"

class Layer;

// What a load came to.
enum class ScriptLoad {
    LOADED,   // compiled and handed to the engine: the layer is ready to run it
    WRITTEN,  // the compile option was set and the bitcode file was written; nothing runs
    FAILED,   // not loaded (the reason was logged), or only printed (only-ast, only-llvm)
};

// Loads the script file at path (read through the file cache) into the layer. A file that cannot
// be read logs "file '%ls' not found." (level 8); a bitcode file logs "Bitcode files not currently
// supported" at the fatal level. A URL is refused ("Cannot load '%s': only local script files can
// be loaded", level 8): code is never fetched and run unchecked. On success the layer is the
// calling thread's current layer and the PROGRAM object is filled.
ScriptLoad load_script(Layer& layer, const std::u16string& path);

// The same for a script text already read: stream named name, include names relative to
// base_folder. prepare, when given, runs on the layer after the built-ins were declared and before
// the parse (a host or a test declaring natives of its own).
ScriptLoad load_script_text(Layer& layer, std::string text, const std::string& name,
                            const std::u16string& base_folder, const std::function<void(Layer&)>& prepare = nullptr);

// Runs the module's on_init__v__v when it defines one.
void run_on_init(Layer& layer);
// Runs the module's main__i__v and returns its result (0 when nothing was loaded); with stress-gc
// a full collection follows.
int32_t run_main(Layer& layer);

// Compiles the text in the loaded layer and runs it: 0 when it ran, -1 when it could not be
// compiled (parse errors, generator errors, a module that does not verify) or the layer has no
// script loaded from source ("Cannot evaluate: no script was loaded from source into this layer",
// level 8; a compiled program's layer is such a layer).
int32_t eval_in_layer(Layer& layer, const std::string& text);

// The address of a symbol of the layer's loaded code (a script global, a function); null when
// unknown or nothing was loaded.
void* loaded_symbol(Layer& layer, const std::string& name);

// Drops what the loader keeps for the layer, its engine included. An engine the loader made for the
// layer is detached from it first, so the layer never refers to an engine that is gone. The layer
// must still exist; nothing when the loader keeps nothing for it.
void forget_loaded_script(Layer* layer);

// The folders include names are looked for in after the including file's folder and the main
// script's, in order, for every layer loaded from now on (the compiler's include folders).
void set_include_search_folders(std::vector<std::u16string> folders);

// The real paths of the script files the loads so far read: each start script read from a file and
// every file its includes read, each once, in the order first read (a compiled program's
// dependencies).
const std::vector<std::u16string>& script_files_read();

// Installs load_script, run_on_init and run_main as the host's script runner.
void install_script_loader();

extern "C" {
// eval(text) of scripts: text plus "\n" evaluated in the calling thread's current layer.
int32_t eval__i__PZ6string(string* text);
}

// QuorelContext: the process-wide runtime context.
//
// It holds the program's global system objects and predefined-symbol flags (handed over through
// Globals), the runtime options as the option parser stores them, the paths found at start-up, the
// main window, renderer and touch driver, and the intern table through which names (of objects,
// handlers and members) are compared everywhere by 32-bit id. The intern table only grows: an id,
// once given, names the same text until the process ends. Ids start at 1. The table is not locked:
// names are interned on the main thread. The context also owns the five asset caches for its whole
// life. Start-up and shutdown (host/startup/startup_exports.h) write the fields, on the main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/core/singleton.h"

struct AssetCaches;
struct object;
struct SERVICE_MANAGER;
class Renderer;
class WindowManager;
class TouchManager;
class CodeEngine;
class Layer;

// The predefined-symbol flags a program hands over, in Globals order (entries 5 to 25).
enum PredefinedFlag : int {
    FLAG_WIN32, FLAG_WIN64, FLAG_WINDOWS_7, FLAG_AERO, FLAG_VISTA, FLAG_WINDOWS_SERVER_2003, FLAG_WINDOWS_XP,
    FLAG_OPENGL, FLAG_DIRECTX9, FLAG_DIRECTX10, FLAG_COMPILED,
    FLAG_TOUCH_AVAGO_HID, FLAG_TOUCH_IRTOUCH_DLL, FLAG_TOUCH_NEXTWINDOW_DLL, FLAG_TOUCH_NEXTWINDOW_HID,
    FLAG_TOUCH_WINDOWS_7, FLAG_TOUCH_NTRIG_WINDOWS_7, FLAG_TOUCH_QUANTA_WINDOWS_7,
    FLAG_TOUCH_NEXTWINDOW_WINDOWS_7, FLAG_TOUCH_PRIMESENSE, FLAG_TOUCH_NONE,
    PREDEFINED_FLAG_COUNT
};

// The record a program fills and passes to registerGlobals: its five system objects (storage the
// program owns, sized by the sizeOf exports) and the addresses of its 21 one-byte flags.
struct Globals {
    object* system;
    object* io;
    object* window;
    object* program;
    SERVICE_MANAGER* service_manager;
    uint8_t* flags[PREDEFINED_FLAG_COUNT];
};
static_assert(sizeof(Globals) == 26 * sizeof(void*), "Globals is 26 pointers");

class QuorelContext : public Singleton<QuorelContext> {
public:
    // Makes the asset caches (their loader threads start with the first queued load). The runtime's
    // wiring registers the process-wide context's caches (host/startup/runtime_wiring.h).
    QuorelContext();
    // Stops the caches' loader threads and drops the caches.
    ~QuorelContext();

    // The five asset caches (file, motion, model, texture, image); see host/assets/asset_caches.h.
    AssetCaches& asset_caches() { return *asset_caches_; }

    // ---- Start-up and shutdown (host/startup/context_startup.cpp, host/startup/context_run.cpp) ----

    // Copies the program's objects and flag addresses.
    void register_globals(const Globals& globals);
    // The application object, the log sinks, the platform flags, the options, the paths and the
    // start script, in that order. With show-std-lib it prints the built-in declarations and stops
    // after the options.
    void initApp(int argc, char** argv);
    // Runs a compiled program: its register, initialise and main functions around the layer, the
    // window choice and the event loop. Returns 0 for renderer "none", else the loop's exit code.
    int startCompiledApp(void (*register_function)(), void (*initialise_function)(), int32_t (*main_function)());
    // Runs start_script from source through the installed script loader (host/loading/script_runner.h).
    // -1 when no loader is installed; a script the loader cannot load ends the process with -1.
    int startJittedApp();
    // Reports, stops the caches, destroys the layers and clears the thread's layer slots.
    void shutdownApp();

    // Gives the PROGRAM object its header in the layer and binds the SERVICE_MANAGER object to the
    // layer's service manager; either object may be absent (null).
    void attach_program_objects(Layer* layer);

    // The main window, touch driver and renderer, each once, in this order (host/startup/renderer_choice.cpp).
    void create_window();
    void choose_touch_driver();
    void choose_renderer();

    // The per-frame step of the audio back ends.
    void update_audio();

    // Writes value through the program's flag pointer; nothing when the program gave none.
    void set_flag(PredefinedFlag flag, bool value);
    // The flag's byte; false without pointer.
    bool flag(PredefinedFlag flag) const;

    // The program's objects and flags as registerGlobals handed them over (null until then).
    object* system = nullptr;
    object* io = nullptr;
    object* window = nullptr;
    object* program = nullptr;
    SERVICE_MANAGER* service_manager = nullptr;
    uint8_t* flags[PREDEFINED_FLAG_COUNT] = {};

    // The runtime's value options as given (see host/startup/runtime_options.h); nothing here checks them.
    std::string renderer_option = "auto";
    std::string compile_option;  // empty: scripts run; else the file compiled bitcode goes to
    std::string touch_option = "auto";
    std::vector<std::string> output_options;  // every output value in order, each a log sink to add
    // Arguments for LLVM's own option parser: "-info-output-file" and the value, per output value.
    std::vector<std::string> llvm_arguments;
    bool std_lib_shown = false;  // show-std-lib was given: initApp printed the declarations and stopped

    std::u16string exe_path;                // the program's path, backslashes turned into slashes
    std::vector<std::u16string> arguments;  // every command-line argument, the program path first
    std::u16string start_folder;            // the working folder at start-up, with slashes
    std::u16string version;                 // the program's version text, "unknown" without one
    std::u16string start_script;            // the script the jitted start loads

    Renderer* renderer = nullptr;           // the chosen renderer; null for none
    WindowManager* main_window = nullptr;   // null until a window is created
    TouchManager* touch_manager = nullptr;  // null without touch driver

private:
    std::unique_ptr<AssetCaches> asset_caches_;
    std::unique_ptr<CodeEngine> engine_;  // the first layer's just-in-time engine
    int qt_argc_ = 0;                     // the application object keeps a reference to it
};

struct WINDOW;
// The program's WINDOW as registerGlobals handed it over (null before that). Its storage belongs to
// the program and may not have been constructed: its type says so.
WINDOW* program_window();

// QuorelContext: the process-wide runtime context.
//
// It holds the program's global system objects and predefined-symbol flags (handed over through
// Globals), the runtime options as the option parser stores them, the paths found at start-up, the
// main window, renderer and touch driver, and the intern table through which names (of objects,
// handlers and members) are compared everywhere by 32-bit id. The intern table only grows: an id,
// once given, names the same text until the process ends. Ids start at 1. The table is not locked:
// names are interned on the main thread. The context also owns the five asset caches for its whole
// life. Start-up and shutdown (host/startup/startup_exports.h) write the fields, on the main thread only.
//
// Ownership: the context owns its renderer, main window and asset caches; the
// layers belong to the layer registry until shutdown takes them out and destroys them; the GUI
// application object belongs to the platform layer (platform/window/gui_application.h). The
// process-wide context itself is deliberately never destroyed: finalisers run after shutdown and
// threads shutdown does not join still read its options, names and caches, so it is left to the
// process's end; shutdownApp tears down what it owns that holds windows, GL objects or threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window/touch_manager.h"
#include "support/core/singleton.h"

struct AssetCaches;
struct object;
struct SERVICE_MANAGER;
class Renderer;
class TextureManager;
class WindowManager;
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
    // Tears down what the context owns, in shutdown's order: the renderer, the main window, then the
    // caches (their loader threads stopped first).
    ~QuorelContext();
    QuorelContext(const QuorelContext&) = delete;
    QuorelContext& operator=(const QuorelContext&) = delete;

    // The five asset caches (file, motion, model, texture, image); see host/assets/asset_caches.h.
    AssetCaches& asset_caches() { return *asset_caches_; }
    // The texture manager whose pages hold the runtime's small images (renderers/texture_manager.h).
    TextureManager& texture_manager() { return *texture_manager_; }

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
    // Reports, then tears down in the order given at its definition (host/startup/context_run.cpp):
    // frames and threads that post to layers stop, the layers go, then the renderer and the main
    // window. The caches stay, stopped, until the context goes.
    void shutdownApp();

    // Gives the PROGRAM object its header in the layer and binds the SERVICE_MANAGER object to the
    // layer's service manager; either object may be absent (null).
    void attach_program_objects(Layer* layer);

    // The main window, touch driver and renderer, each once, in this order (host/startup/renderer_choice.cpp).
    void create_window();
    void choose_touch_driver();
    void choose_renderer();
    // Destroys the renderer, then the main window it draws into (the renderer deletes its GL objects
    // with the window's context current); the active renderer slot is cleared before the renderer
    // goes and the frame timer stopped. Nothing without either.
    void destroy_main_window();

    // The chosen renderer (null for none), the main window (null until one is made) and the touch
    // driver (null when none was chosen or made). The context owns all three; callers only borrow
    // them and must not keep them past destroy_main_window or shutdownApp.
    Renderer* renderer() const { return renderer_.get(); }
    WindowManager* main_window() const { return main_window_.get(); }
    TouchManager* touch_manager() const { return touch_manager_.get(); }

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

private:
    // Destroyed in reverse order, which is the teardown order: renderer, window, caches, and
    // the texture manager last, after the texture cache's entries gave their regions back.
    std::unique_ptr<TextureManager> texture_manager_;
    std::unique_ptr<AssetCaches> asset_caches_;
    std::unique_ptr<WindowManager> main_window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TouchManager> touch_manager_;
    int qt_argc_ = 0;                     // the application object keeps a reference to it
};

struct WINDOW;
// The program's WINDOW as registerGlobals handed it over (null before that). Its storage belongs to
// the program and may not have been constructed: its type says so.
WINDOW* program_window();

struct SYSTEM;
// The program's SYSTEM once start-up has built it: null before registerGlobals, and null while its
// storage has not been constructed (its type is not yet the system class's).
SYSTEM* program_system();

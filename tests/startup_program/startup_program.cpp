// A program written the way the compiler writes one: static storage for the five system objects,
// the Globals record, a registration function that rebuilds the program's records through the
// registration exports, an initialise and a main function, and the entry that calls the start-up
// exports in their order. It checks what the runtime did and ends with 0 when all was as expected.
//
// Run as: startup_program --renderer none|null|opengl [--output LOGFILE] [worker-exit]
//   none:   main runs, what it queued and then on_load are delivered once, no frames, start returns 0;
//   null:   frames run without window: on_load, on_tick, a periodic timer; the third firing takes
//           longer than a frame (the frame timer is overdue when it returns) and quits; under the
//           test clock (QUOREL_FIXED_STEP=20, the timer's interval) it fires at fixed script times;
//           with the program argument worker-exit, a worker thread instead asks the process to end
//           with code 3, and the event loop ends with that code;
//   opengl: no window can be made here: start returns -1 before main runs.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <chrono>
#include <string>
#include <thread>

#include "host/startup/frame_loop.h"
#include "objects/system/program_object.h"
#include "host/startup/quorel_context.h"
#include "host/layer/quorel_layer.h"
#include "host/registration/registration_exports.h"
#include "host/startup/runtime_options.h"
#include "host/startup/startup_exports.h"
#include "objects/core/object_exports.h"
#include "objects/natives/system_natives.h"
#include "objects/system/service_manager_object.h"
#include "objects/system/timer_object.h"
#include "platform/system/process_exit.h"
#include "support/core/clock.h"
#include "support/core/layers.h"
#include "support/core/library_globals.h"
#include "support/core/gc.h"

namespace {

constexpr size_t kObjectStorage = 1024;

// The program's own data: the collector scans it, so the objects' strings and maps stay alive.
alignas(16) unsigned char g_system[kObjectStorage];
alignas(16) unsigned char g_io[kObjectStorage];
alignas(16) unsigned char g_window[kObjectStorage];
alignas(16) unsigned char g_program[kObjectStorage];
alignas(16) unsigned char g_service_manager[kObjectStorage];
uint8_t g_flags[PREDEFINED_FLAG_COUNT];

int32_t g_first_id = 0;  // the id of the program's first own record
int g_failures = 0;
std::string g_order;  // r(egister) i(nitialise) m(ain)
int g_loads = 0, g_ticks = 0, g_timers = 0, g_quits = 0, g_receives = 0;
uint32_t g_quit_uptime = 0;  // uptime when the third firing quit
int g_quit_ticks = 0;        // on_tick calls by then
std::string g_received;
TIMER* g_ticker = nullptr;
bool g_worker_exit = false;
std::thread g_worker;

void check(bool ok, const char* what) {
    if (ok) return;
    std::printf("FAIL: %s\n", what);
    ++g_failures;
}

extern "C" void on_timer_ticker(object* self) {
    check(self == &g_ticker->base, "on_timer reaches the ticker");
    if (++g_timers != 3) return;
    g_quit_uptime = uptime__j__v();
    g_quit_ticks = g_ticks;
    // A slow last frame: the frame timer is overdue when the loop turns again.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    quit_application();
}
extern "C" void on_load_global() { ++g_loads; }
extern "C" void on_tick_global() { ++g_ticks; }
extern "C" void on_quit_global() { ++g_quits; }
extern "C" void on_receive_global(const char* text) {
    ++g_receives;
    g_received = text ? text : "";
}

void* code(void (*function)()) { return reinterpret_cast<void*>(function); }
void* code(void (*function)(object*)) { return reinterpret_cast<void*>(function); }
void* code(void (*function)(const char*)) { return reinterpret_cast<void*>(function); }

// The registration function: a class "ticker" derived from timer_periodic with its on_timer
// method, and the global handlers on_load, on_tick, on_quit and on_receive. The compiler knows the
// first own id; written by hand, it is asked of the registry being built.
void types_init() {
    g_order += 'r';
    const int32_t f = building_layer()->first_own_id();
    g_first_id = f;
    const int32_t ticker_ref[] = {f + 1};
    const int32_t cstr_arg[] = {TYPE_CSTR};
    AddObjectNoC1__v__iPKci(f, "ticker", TYPE_TIMER_PERIODIC);
    AddPointer__v__iPKci(f + 1, "ticker", f);
    AddFunctor__v__iPKcbiiPiPv(f + 2, "on_timer", false, TYPE_VOID, 1, ticker_ref, code(on_timer_ticker));
    AddPointer__v__iPKci(f + 3, "on_timer", f + 2);
    AddFunctor__v__iPKcbiiPiPv(f + 4, "on_load", false, TYPE_VOID, 0, nullptr, code(on_load_global));
    AddFunctor__v__iPKcbiiPiPv(f + 5, "on_tick", false, TYPE_VOID, 0, nullptr, code(on_tick_global));
    AddFunctor__v__iPKcbiiPiPv(f + 6, "on_quit", false, TYPE_VOID, 0, nullptr, code(on_quit_global));
    AddFunctor__v__iPKcbiiPiPv(f + 7, "on_receive", false, TYPE_VOID, 1, cstr_arg, code(on_receive_global));
    AddProperty__v__iPKci(f, "on_timer", f + 3);
}

void on_init() { g_order += 'i'; }

int32_t program_main() {
    g_order += 'm';
    // ticker t = new ticker; t.interval = 20; t.start(); send("hello")
    g_ticker = reinterpret_cast<TIMER*>(gcmalloc__Pc__i(sizeof(TIMER)));
    C1__v__PZ14timer_periodic(g_ticker);
    set_ty__v__PZ6objecti(&g_ticker->base, g_first_id);
    Attach__v__PZ6objectPZ6object(nullptr, &g_ticker->base);
    g_ticker->interval = 20;
    start__v__PZ5TIMER(g_ticker);
    string* text = string_from_utf8("hello");
    send__b__PZ6string(text);
    string_release(text);
    if (g_worker_exit) g_worker = std::thread([] { request_process_exit(3); });
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    check(sizeOfSYSTEM() <= int32_t(kObjectStorage) && sizeOfWINDOW() <= int32_t(kObjectStorage),
          "the system objects fit the program's storage");
    Globals globals{};
    globals.system = reinterpret_cast<object*>(g_system);
    globals.io = reinterpret_cast<object*>(g_io);
    globals.window = reinterpret_cast<object*>(g_window);
    globals.program = reinterpret_cast<object*>(g_program);
    globals.service_manager = reinterpret_cast<SERVICE_MANAGER*>(g_service_manager);
    for (int i = 0; i < PREDEFINED_FLAG_COUNT; ++i) globals.flags[i] = &g_flags[i];
    g_flags[FLAG_COMPILED] = 1;  // the program's own byte

    g_worker_exit = argc > 0 && std::strcmp(argv[argc - 1], "worker-exit") == 0;
    registerGlobals(globals);
    initApp(argc, argv);
    const std::string renderer = QuorelContext::instance()->renderer_option;
    // Every output value that is not the console is a log file, which has the start-up line by now.
    for (const std::string& output : QuorelContext::instance()->output_options) {
        if (output_option_is_console(output)) continue;
        std::ifstream file(output);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        check(text.find("INFO\tquorel2 version unknown\n") != std::string::npos, "the log file has the start-up line");
        std::remove(output.c_str());
    }
    int32_t result = startCompiledApp(types_init, on_init, program_main);
    if (g_worker.joinable()) g_worker.join();

    check(g_flags[FLAG_WIN32] == 1 && g_flags[FLAG_WINDOWS_7] == 1, "_win32 and _windows_7 are set");
    check(g_flags[FLAG_AERO] == 0 && g_flags[FLAG_WIN64] == 0 && g_flags[FLAG_VISTA] == 0, "no other platform flag");
    check(g_flags[FLAG_COMPILED] == 1, "the program's own flag is left alone");
    check(g_flags[FLAG_OPENGL] == 0, "no renderer flag without renderer");
    std::vector<std::u16string> args = program_object_args(globals.program);
    check(args.size() == size_t(argc), "PROGRAM.args holds every argument");
    for (size_t i = 0; i < args.size() && i < size_t(argc); ++i)
        check(args[i] == std::u16string(argv[i], argv[i] + std::strlen(argv[i])), "PROGRAM.args in order");
    check(!program_object_exe(globals.program).empty(), "PROGRAM.exe is set");

    if (renderer == "none") {
        check(result == 0, "renderer none: the start returns 0");
        check(g_order == "rim", "register, initialise, main in order");
        check(g_receives == 1 && g_received == "hello", "what main queued is delivered once");
        check(g_loads == 1, "on_load arrives once, as in a run from source");
        check(g_ticks == 0 && g_timers == 0, "no frames");
    } else if (renderer == "null" && g_worker_exit) {
        check(result == 3, "the loop ends with the code the worker asked for");
        check(g_quits == 0, "no script quit the loop");
    } else if (renderer == "null") {
        check(result == 0, "renderer null: the loop ends with 0 after quit");
        check(g_order == "rim", "register, initialise, main in order");
        check(g_loads == 1, "on_load arrives once");
        check(g_receives == 1 && g_received == "hello", "what main queued is delivered once");
        check(g_ticks > 0, "frames post on_tick");
        check(g_timers == 3, "the timer fires until the program quits, and not after");
        if (script_clock_fixed_step() == 20) {
            // Frame n is at n * 20 ms: due at 20, the timer fires in frames 1, 2, 3, each firing
            // delivered in the next frame, before that frame's on_tick.
            check(g_quit_uptime == 80, "under the test clock the third firing is delivered at 80 ms");
            check(g_quit_ticks == 3, "under the test clock three frames ticked before the third firing");
        }
        check(g_quits == 1, "on_quit runs once");
    } else {
        check(result == -1, "a windowed start without window fails with -1");
        check(g_order == "ri", "main does not run without window");
    }
    Layer* program_layer = reinterpret_cast<object*>(g_program)->LAYER;
    check(layer_is_live(program_layer), "the program's layer lives until shutdown");
    shutdownApp();
    check(!layer_is_live(program_layer) && layers()->snapshot().empty(), "shutdown destroys the layers");
    check(current_layer() == nullptr && building_layer() == nullptr, "shutdown clears the layer slots");
    check(!reinterpret_cast<SERVICE_MANAGER*>(g_service_manager)->service_manager,
          "the SERVICE_MANAGER object lets go of the layer's manager");
    if (g_failures == 0) std::printf("startup_program %s: ok\n", renderer.c_str());
    return g_failures == 0 ? 0 : 1;
}

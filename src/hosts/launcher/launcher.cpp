// The entry of a program compiled ahead of time: links with the program's object file (its main,
// typesInit and, when the script has one, on_init) and with libquorel.
//
// The compiled code reaches the five system objects and the 21 platform flags by symbol name; this
// file defines that storage, hands it to the runtime through Globals and starts the program through
// the start-up exports in their order. The storage is static data, which the collector scans.
#include <cstdint>
#include <cstdio>

#include "host/startup/quorel_context.h"
#include "host/startup/startup_exports.h"

namespace {

// Room for each system object; the runtime's sizeOf exports are checked against it at start-up.
constexpr int32_t kObjectStorage = 4096;

}  // namespace

extern "C" {
// The compiled program.
void typesInit__v__v();
int32_t main__i__v();
void on_init__v__v() __attribute__((weak));

// The system objects and flags under the names the compiler declares them by.
alignas(16) unsigned char G__system__PZ6SYSTEM[kObjectStorage];
alignas(16) unsigned char G__io__PZ2IO[kObjectStorage];
alignas(16) unsigned char G__window__PZ6WINDOW[kObjectStorage];
alignas(16) unsigned char G__program__PZ7PROGRAM[kObjectStorage];
alignas(16) unsigned char G__servicemanager__PZ15SERVICE_MANAGER[kObjectStorage];
uint8_t G___win32__Pb, G___win64__Pb, G___windows_7__Pb, G___aero__Pb, G___vista__Pb,
    G___windows_server_2003__Pb, G___windows_xp__Pb, G___opengl__Pb, G___directx9__Pb, G___directx10__Pb,
    G___compiled__Pb, G___touch_avago_hid__Pb, G___touch_irtouch_dll__Pb, G___touch_nextwindow_dll__Pb,
    G___touch_nextwindow_hid__Pb, G___touch_windows_7__Pb, G___touch_ntrig_windows_7__Pb,
    G___touch_quanta_windows_7__Pb, G___touch_nextwindow_windows_7__Pb, G___touch_primesense__Pb,
    G___touch_none__Pb;
}

int main(int argc, char** argv) {
    const int32_t sizes[] = {sizeOfSYSTEM(), sizeOfIO(), sizeOfWINDOW(), sizeOfPROGRAM(), sizeOfSERVICEMANAGER()};
    for (int32_t size : sizes)
        if (size > kObjectStorage) {
            std::fprintf(stderr, "this program was built for a smaller runtime (object of %d bytes)\n", size);
            return 70;
        }
    Globals globals{};
    globals.system = reinterpret_cast<object*>(G__system__PZ6SYSTEM);
    globals.io = reinterpret_cast<object*>(G__io__PZ2IO);
    globals.window = reinterpret_cast<object*>(G__window__PZ6WINDOW);
    globals.program = reinterpret_cast<object*>(G__program__PZ7PROGRAM);
    globals.service_manager = reinterpret_cast<SERVICE_MANAGER*>(G__servicemanager__PZ15SERVICE_MANAGER);
    uint8_t* const flags[PREDEFINED_FLAG_COUNT] = {
        &G___win32__Pb, &G___win64__Pb, &G___windows_7__Pb, &G___aero__Pb, &G___vista__Pb,
        &G___windows_server_2003__Pb, &G___windows_xp__Pb, &G___opengl__Pb, &G___directx9__Pb,
        &G___directx10__Pb, &G___compiled__Pb, &G___touch_avago_hid__Pb, &G___touch_irtouch_dll__Pb,
        &G___touch_nextwindow_dll__Pb, &G___touch_nextwindow_hid__Pb, &G___touch_windows_7__Pb,
        &G___touch_ntrig_windows_7__Pb, &G___touch_quanta_windows_7__Pb, &G___touch_nextwindow_windows_7__Pb,
        &G___touch_primesense__Pb, &G___touch_none__Pb,
    };
    for (int i = 0; i < PREDEFINED_FLAG_COUNT; ++i) globals.flags[i] = flags[i];

    registerGlobals(globals);
    initApp(argc, argv);
    int32_t result = startCompiledApp(typesInit__v__v, on_init__v__v, main__i__v);
    shutdownApp();
    return result;
}

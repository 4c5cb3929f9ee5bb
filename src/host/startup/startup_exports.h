// The exported entry points every program starts, runs and ends through.
//
// A program's entry function fills Globals, then calls registerGlobals, initApp(argc, argv),
// startCompiledApp(register, initialise, main) (a host that runs script source calls
// startJittedApp instead) and shutdownApp, and returns the start's result. registerGlobals must come
// first: initApp writes the predefined flags through the addresses it handed over. The sizeOf
// exports give the storage, in bytes, a program reserves for each of its five system objects (the
// objects' records on this 64-bit platform, native fields behind the declared members included).
#pragma once

#include <cstdint>

struct Globals;

extern "C" {
// Copies the 26 words into the runtime context.
void registerGlobals(Globals& globals);
// Start-up before the program's own code: application object, log sinks, options, paths.
void initApp(int argc, char** argv);
// Runs a compiled program; 0 for renderer "none", else the event loop's exit code.
int32_t startCompiledApp(void (*register_function)(), void (*initialise_function)(), int32_t (*main_function)());
// Runs the start script from source; the process ends with -1 when it cannot be loaded.
int32_t startJittedApp();
// Reports, caches stopped, layers destroyed.
void shutdownApp();

int32_t sizeOfSYSTEM();
int32_t sizeOfIO();
int32_t sizeOfWINDOW();
int32_t sizeOfSERVICEMANAGER();
int32_t sizeOfPROGRAM();
}

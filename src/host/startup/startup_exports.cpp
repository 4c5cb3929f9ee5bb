// The start-up exports: thin forwards to the runtime context, and the system objects' sizes.
//
// The sizes follow the records' layout on x86-64: every member at its natural alignment, pointers
// (strings, maps, references) 8 bytes, an embedded class record whole with its header, each record
// padded to its strictest member. Each is measured by its native record.
#include "host/startup/startup_exports.h"

#include <cstddef>

#include "objects/system/program_object.h"
#include "host/startup/quorel_context.h"
#include "support/core/object.h"
#include "objects/system/service_manager_object.h"
#include "objects/system/system_object.h"
#include "objects/system/tuning_object.h"
#include "objects/system/window_object.h"

extern "C" {

void registerGlobals(Globals& globals) { QuorelContext::instance()->register_globals(globals); }

void initApp(int argc, char** argv) { QuorelContext::instance()->initApp(argc, argv); }

int32_t startCompiledApp(void (*register_function)(), void (*initialise_function)(), int32_t (*main_function)()) {
    return QuorelContext::instance()->startCompiledApp(register_function, initialise_function, main_function);
}

int32_t startJittedApp() { return QuorelContext::instance()->startJittedApp(); }

void shutdownApp() { QuorelContext::instance()->shutdownApp(); }

int32_t sizeOfSYSTEM() { return static_cast<int32_t>(sizeof(SYSTEM)); }
int32_t sizeOfIO() { return static_cast<int32_t>(sizeof(object)); }
int32_t sizeOfWINDOW() { return static_cast<int32_t>(sizeof(WINDOW)); }
int32_t sizeOfSERVICEMANAGER() { return static_cast<int32_t>(sizeof(SERVICE_MANAGER)); }
int32_t sizeOfPROGRAM() { return program_object_size(); }

}

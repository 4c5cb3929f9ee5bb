// The library's entry: what happens when libquorel is loaded into a process and unloaded.
//
// At load: start the runtime clock, start the collector, build the process-wide globals in their fixed
// order, attach the loading thread's slot table and wire the runtime's parts together
// (host/startup/runtime_wiring.h). At unload: print the statistics counters while they all still
// exist, undo the wiring, free the thread's slot table, destroy the globals in reverse order.
#include "host/startup/library_globals_build.h"
#include "host/startup/runtime_wiring.h"
#include "support/core/clock.h"
#include "support/core/thread_slots.h"
#include "support/core/library_globals.h"
#include "support/core/gc.h"
#include "support/core/stat_counters.h"

namespace {

__attribute__((constructor)) void quorel_library_attach() {
    milliseconds();
    gc_startup();
    build_library_globals();
    thread_slots_attach();
    wire_runtime();
}

__attribute__((destructor)) void quorel_library_detach() {
    stat_counters_print_all();
    unwire_runtime();
    thread_slots_detach();
    destroy_library_globals();
}

}  // namespace

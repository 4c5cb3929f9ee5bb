// The process-wide objects of every subsystem, built in one fixed order when the library is loaded
// and destroyed in the reverse order when it is unloaded.
#include "host/startup/library_globals_build.h"

#include "support/core/library_globals.h"

#include "objects/natives/system_natives.h"
#include "support/core/counters.h"
#include "support/core/gc.h"
#include "support/core/stat_counters.h"
#include "support/text/codecs.h"
#include "support/text/locale_names.h"
#include "support/values/string_utils.h"
#include "support/values/var_utils.h"

namespace {

StatCounter* counter(const char16_t* name, const char16_t* description) { return stat_counter_lookup(name, description); }

}  // namespace

void build_library_globals() {
    using namespace counters;
    NumAllocatedEvents = counter(u"NumAllocatedEvents", u"Number of events allocated");
    NumFreedEvents = counter(u"NumFreedEvents", u"Number of events freed");
    NumLeakedEvents = counter(u"NumLeakedEvents", u"Number of events leaked");

    // Locale names: the two maps between display names and locale identifiers, empty until the first
    // lookup fills them.
    locale_maps_build();

    NumAllocatedObjects = counter(u"NumAllocatedObjects", u"Number of objects allocated");
    NumFreedObjects = counter(u"NumFreedObjects", u"Number of objects marked for deletion");
    NumFinalizedObjects = counter(u"NumFinalizedObjects", u"Number of objects finalized");
    BytesAllocatedObjects = counter(u"BytesAllocatedObjects", u"Number of object bytes allocated");
    BytesFreedObjects = counter(u"BytesFreedObjects", u"Number of object bytes freed");
    BytesLeakedObjects = counter(u"BytesLeakedObjects", u"Number of object bytes leaked");
    gc_orphans_build();

    profiler_build();  // the profiler's table of named timings and its stack of open sections

    // The XML entity table of the XML text codecs.
    xml_entity_table_build();

    NumAllocatedStrings = counter(u"NumAllocatedStrings", u"Number of strings allocated");
    NumFinalizedStrings = counter(u"NumFinalizedStrings", u"Number of strings finalized");
    NumRecycledStrings = counter(u"NumRecycledStrings", u"Number of strings recycled from string pool");
    string_pool_build();

    NumAllocatedTweens = counter(u"NumAllocatedTweens", u"Number of tweens allocated");
    NumFreedTweens = counter(u"NumFreedTweens", u"Number of tweens freed");
    NumLeakedTweens = counter(u"NumLeakedTweens", u"Number of tweens leaked");

    NumAllocatedVars = counter(u"NumAllocatedVars", u"Number of variants allocated");
    NumFreedVars = counter(u"NumFreedVars", u"Number of variants freed");
    NumFinalizedVars = counter(u"NumFinalizedVars", u"Number of variants finalized");
    NumRecycledVars = counter(u"NumRecycledVars", u"Number of variants recycled from variant pool");
    var_pool_build();

    build_core_globals();  // the per-thread layer slots and the registry of layers
}

void destroy_library_globals() {
    destroy_core_globals();
    var_pool_destroy();
    string_pool_destroy();
    xml_entity_table_destroy();  // XML entity table
    profiler_destroy();  // profiler
    gc_orphans_destroy();
    locale_maps_destroy();  // locale names
    // Counters and the registry that holds them stay: finalisers may still update them while the
    // process exits.
}

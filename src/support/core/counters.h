// The statistics counters the runtime updates, built at library load (see library_globals.cpp).
// Each pointer stays null until the library's globals are built.
#pragma once

class StatCounter;

namespace counters {
extern StatCounter* NumAllocatedEvents;
extern StatCounter* NumFreedEvents;
extern StatCounter* NumLeakedEvents;
extern StatCounter* NumAllocatedObjects;
extern StatCounter* NumFreedObjects;
extern StatCounter* NumFinalizedObjects;
extern StatCounter* BytesAllocatedObjects;
extern StatCounter* BytesFreedObjects;
extern StatCounter* BytesLeakedObjects;
extern StatCounter* NumAllocatedStrings;
extern StatCounter* NumFinalizedStrings;
extern StatCounter* NumRecycledStrings;
extern StatCounter* NumAllocatedTweens;
extern StatCounter* NumFreedTweens;
extern StatCounter* NumLeakedTweens;
extern StatCounter* NumAllocatedVars;
extern StatCounter* NumFreedVars;
extern StatCounter* NumFinalizedVars;
extern StatCounter* NumRecycledVars;
}  // namespace counters

// Every subsystem's process-wide objects (counters, locale maps, the orphan table, the profiler, the
// XML entity table, the string and variant pools, the core's layer slots and registry of layers).
#pragma once

// Builds them in one fixed order on the loading thread; called once when the library is loaded.
void build_library_globals();
// Destroys them in the reverse order when the library is unloaded. Counters and the registry that
// holds them stay: finalisers may still update them while the process exits.
void destroy_library_globals();

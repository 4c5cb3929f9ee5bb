// The connections start-up makes between parts of the runtime that must not know each other: the
// audio back ends post their events to the owners' layers, and a worker thread's request to end
// the process reaches the main thread's event loop.
#pragma once

// Installs the hooks (again harmless). Call after the application object exists.
void install_startup_hooks();
// Removes the process-exit hook (the event loop is gone) and closes the audio back ends.
void remove_startup_hooks();

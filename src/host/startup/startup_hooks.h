// What start-up registers once the application object exists: a worker thread's request to end the
// process reaches the main thread's event loop. (Every other hook is installed when the library
// loads, host/startup/runtime_wiring.h.)
#pragma once

// Installs the hooks (again harmless). Call after the application object exists, in a program that
// runs the event loop: without the hook a request to end the process ends it at once.
void install_startup_hooks();
// Removes the process-exit hook (the event loop is gone) and closes the audio back ends.
void remove_startup_hooks();

// Ending the process from a worker thread through the main thread.
//
// A worker thread that decides the process must end (a second instance of a single-instance program)
// never exits itself: it asks the main thread, through the handler that the program's event loop
// installs, to leave its loop and end with the given code. Until a handler is installed there is no
// loop to ask, and the request ends the process at once without running exit handlers, so nothing
// is torn down under the main thread's feet.
#pragma once

using ProcessExitHandler = void (*)(int exit_code);

// Installs (or, with null, removes) the main thread's handler. The handler is called on the
// requesting thread and must only hand the request over to the main thread.
void set_process_exit_handler(ProcessExitHandler handler);

// Asks the main thread to end the process with the code.
void request_process_exit(int exit_code);

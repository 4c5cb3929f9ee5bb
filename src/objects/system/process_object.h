// process: another program started by a script, watched until it ends.
//
// Invariant: an object whose program runs (state other than 0) is in the process-wide list, which
// keeps it reachable for the collector, and has one completion watch; when the program ends the
// watch records the exit status, resets pid, handles and state to 0, takes the object off the list and posts on_complete
// once. While the program runs and close was not called, HOOK holds the one watch on the program's
// windows (reporting their minimising and restoring); it is removed before on_complete is posted, so
// no report outlives the program and a second open never doubles them. The members that the watches
// write are written and read atomically. Methods run on the script's thread.
#pragma once

#include <cstdint>

#include "support/core/object.h"
#include "support/values/string_utils.h"

struct PROCESS {
    object base;
    int32_t state;  // 0 not running, 1 running, 2 minimised, 3 maximised, 4 closing
    int32_t pid;
    void* THREAD_HANDLE;   // unused here: the program's main thread is not reachable
    void* PROCESS_HANDLE;  // the completion watch while the program runs
    int32_t PROCESS_HWND;  // a window of the program, set by scripts only
    void* HOOK;            // the watch on the program's windows, null when none
    bool start_minimized;
    int32_t exit_code;     // the exit status of the program that ran last: -1 until one has ended
                           // (and while one runs); 128 + the signal's number when a signal ended it
};

class Layer;

// A layer about to be destroyed lets go of the objects whose programs still run: their programs'
// ends post nothing to it (a program can end while the runtime shuts down).
void process_objects_leave_layer(Layer* layer);

extern "C" {
// Header, every member zero.
void C1__v__PZ7process(PROCESS* self);
// Starts the program of the command line (split by the original platform's rules, never given to a
// shell) in the folder; false while a program of this object runs or when it cannot be started.
bool open__b__PZ7processPZ6string(PROCESS* self, string* command_line);
bool open__b__PZ7processPZ6stringPZ6string(PROCESS* self, string* command_line, string* folder);
// Asks the program to end: state 4, its windows no longer watched, each of its windows asked to close
// (then 100 ms) when it has any, SIGTERM, 100 ms, SIGTERM again when it still runs, 100 ms. The end
// itself is reported by on_complete. False when nothing runs.
bool close__b__PZ7process(PROCESS* self);
// Set state 2, 1 or 3 and, with a window set in PROCESS_HWND, minimise, restore or maximise it
// (without a desktop this is logged once); false when nothing runs.
bool minimize__b__PZ7process(PROCESS* self);
bool restore__b__PZ7process(PROCESS* self);
bool maximize__b__PZ7process(PROCESS* self);
// Sends a press and release of the virtual key, with the modifier virtual key (0 none) held, to the
// window in PROCESS_HWND only; nothing for a key of 0 or less or without a window (without a desktop
// this is logged once).
void key_press__v__PZ7processii(PROCESS* self, int32_t vk, int32_t modifier_vk);
}

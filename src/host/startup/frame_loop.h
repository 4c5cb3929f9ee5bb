// The frames of a running program, with and without main window, and the runtime's quit.
//
// Every frame runs the same update pass over a snapshot of the registry of layers: the audio step,
// then for each running layer (not paused, active) its clock, tweens, 3D motion, queued events and
// due timers, then the caches' eviction. A windowless frame (renderer "null") first posts on_tick to
// every running visible layer; a window frame first draws: the renderer's frame with the background
// gradient and each running visible layer's render pass, then on_tick to those layers. A window
// frame that would show what the window already shows (frame_watch.h) is neither drawn nor
// presented; its on_tick, events and timers run all the same. The frame timer follows the program's
// frame rate. All of it runs on the main thread inside the event loop.
//
// Between two frames an early pass runs the update pass alone (no drawing, no on_tick, the caches
// not aged), so that a program at a low frame rate answers at once: when a running layer's script
// timer falls due before the next frame, when a frame or pass leaves events queued (the on_timer
// events it fired), and when an event is posted from another thread (a message from another
// program, on the service manager's reader thread). Early passes come only in real time: on the test
// clock (a fixed step) every pass is a frame, so that a program's run depends on its frames alone.
#pragma once

#include <cstdint>

class Layer;

// Whether the layer runs: neither paused nor inactive. Only running layers are updated each frame
// and receive keyboard and pointer input.
bool layer_is_running(const Layer* layer);

// The frame rate the program asked for (the SYSTEM object's target_fps; 90 until that object
// exists), and the rate while the window is not the active one (its background_fps, the same
// default). A rate not above 0 leaves the frame pace as it was.
int32_t system_target_fps();
int32_t system_background_fps();

// One windowless frame over a snapshot of the registry of layers. Every frame first steps the
// script clock (a fixed step under the test clock, clock.h); it ends by asking for the early pass
// its layers need.
void run_windowless_frame();

// Starts the frame timer at the layer's frame interval; the layer's interval steers it from then on.
void start_windowless_frames(Layer* program_layer);
// Stops the frame timer and forgets the layer (window frames too) and a quit that was asked.
void stop_windowless_frames();

// One frame of the main window: drawn when it differs from the one on the window (unless dropped,
// see the window's drop frames), then the update pass; the frame timer follows the foreground or
// background rate, and the frame ends by asking for the early pass its layers need. Nothing
// without window.
void run_window_frame();
// Starts the frame timer of the main window at 40 ms; the first window frame sets the program's rate.
void start_window_frames();
// An early pass between two frames (asked for by the frame timer): the update pass alone, so that
// events and due timers are handled without waiting for the next frame, while drawing, on_tick and
// the caches' ageing keep the frame rate. With a main window it first places the running visible
// layers' objects as a window frame's render pass does before its update pass, drawing nothing.
void run_early_pass();

// The layers' hook for a posted event, from any thread: an event posted from a thread other than
// the main one wakes the frame loop for an early pass at the next turn of the event loop (several
// wakes before it come to one pass). Nothing on the main thread or on the test clock.
void wake_frames_for_posted_event();

// The runtime's quit: stops the frames (the rest of the current frame's update pass and any frame
// the loop still runs do nothing, until frames are started again), posts on_quit to every layer
// (paused or not), delivers each layer's queued events at once, so the on_quit handlers have run
// when it returns, then ends the event loop at its next turn. The caller goes on running until it
// returns to the loop.
void quit_application();

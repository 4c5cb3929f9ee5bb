// The frames of a program that runs without window (renderer "null"), and the runtime's quit.
//
// A windowless frame is the main window's frame without drawing: on_tick for every running layer,
// the audio step, then the update pass of every running layer (clock, tweens, 3D motion, queued
// events, due timers), the caches' eviction and the collector's finalisers. The frame timer runs at
// the program layer's frame interval and follows it when a script changes the frame rate. All of it
// runs on the main thread inside the event loop.
#pragma once

#include <cstdint>

class Layer;

// The frame rate the program asked for (the SYSTEM object's target rate; its default, 90, until
// that object exists).
int32_t system_target_fps();

// One windowless frame over a snapshot of the registry of layers.
void run_windowless_frame();

// Starts the frame timer at the layer's frame interval; the layer's interval steers it from then on.
void start_windowless_frames(Layer* program_layer);
// Stops the frame timer and forgets the layer.
void stop_windowless_frames();

// The runtime's quit: posts on_quit to every layer (paused or not), delivers each layer's queued
// events at once, so the on_quit handlers have run when it returns, then ends the event loop at its
// next turn. The caller goes on running until it returns to the loop.
void quit_application();

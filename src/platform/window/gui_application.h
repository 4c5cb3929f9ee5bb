// The process's GUI application object, its event loop and the frame timer that drives windowless
// programs (and the window's frames), with early passes between its ticks on demand.
//
// At most one application object exists; it is made on the main thread, which thereby becomes the
// GUI thread, and lives until the process ends. A program with windows gets the widget application
// with its display connection; a windowless one a bare event loop that opens no display and loads
// no platform plug-in (with a display at hand, even the offscreen plug-in would open GLX and load
// the whole software renderer), so for it every display service (clipboard, screens, dialogs,
// message boxes, web pages, screen captures) answers as without a display. Everything here runs on that thread except
// gui_application_exit, gui_run_on_main_thread, gui_post_to_main_thread, gui_on_main_thread and
// gui_frame_timer_wake, which any thread may call.
//
// The object is deliberately never destroyed, not even at shutdown: a thread that took the
// process-exit handler before shutdown removed it may still call gui_application_exit on it.
// Shutdown destroys the main window (host/startup), so all that is left is the object with its
// display connection, which the process's end reclaims.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Chooses the platform plug-in of a program with windows before the application object exists:
// "offscreen" when no display is reachable ($DISPLAY and $WAYLAND_DISPLAY empty). A platform the
// user named in $QT_QPA_PLATFORM is kept, and a windowless program loads no plug-in, so nothing is
// chosen for it: the programs it starts inherit the environment as it was. Returns the platform set
// here, or "" when the environment was left alone.
std::string choose_gui_platform(bool windowless);
// Whether the user named a platform in $QT_QPA_PLATFORM: a windowless program then gets the widget
// application on it, with that platform's display services.
bool gui_platform_named();

// Makes the application object once (later calls do nothing): the widget application, or the bare
// event loop when windowless. The toolkit may take its own arguments out of argv and lower *argc,
// which must live as long as the process. Afterwards numbers are formatted with the "C" rules again
// (the toolkit sets LC_NUMERIC from the environment).
void gui_application_create(int* argc, char** argv, bool windowless);
bool gui_application_exists();

// Runs the event loop until it is asked to end; its exit code (-1 without application object).
int gui_application_run();
// Ends the event loop at its next turn with code 0 (a zero-time timer); the caller goes on running
// until it returns to the loop. Asking twice still ends the loop once.
void gui_application_quit_soon();
// From any thread: the main thread leaves its event loop with the code at its next turn.
void gui_application_exit(int exit_code);

// Calls call once on the main thread when the event loop next turns (nothing without application).
void gui_run_soon(void (*call)());
// From any thread: runs call on the main thread and returns once it has run. On the main thread,
// or without application object, the call runs at once. Another thread hands it to the main
// thread's event loop and waits; it gets false, and the call never runs, when that loop is not
// running or ends before it took the call.
bool gui_run_on_main_thread(const std::function<void()>& call);

// From any thread, without waiting: call runs on the main thread when its event loop next turns
// (never, when the loop has ended or there is no application object).
void gui_post_to_main_thread(std::function<void()> call);

// Whether the caller runs on the main thread, the one that made the application object; true
// without application object. Any thread.
bool gui_on_main_thread();

// Calls tick every interval_ms (at least 1) on the main thread while the event loop runs. Starting
// again replaces the call and the interval. early, when given, is the call of an early pass, which
// gui_frame_timer_early_in and gui_frame_timer_wake ask for between two ticks; a tick or an early
// pass never runs inside another (a frame waiting in a local event loop skips them).
void gui_frame_timer_start(uint32_t interval_ms, void (*tick)(), void (*early)() = nullptr);
// A new interval for the running timer; nothing when it does not run or the interval is unchanged.
void gui_frame_timer_set_interval(uint32_t interval_ms);
// Stops the ticks and any early pass asked for.
void gui_frame_timer_stop();
// Main thread: the early pass runs in ms (0: at the next turn of the event loop), once, unless the
// next tick comes no later. An early pass already asked for sooner stays; the next tick cancels it.
// Nothing while the timer does not run or has no early pass.
void gui_frame_timer_early_in(uint32_t ms);
// Any thread, without waiting: the early pass runs at the next turn of the main thread's event loop
// (as gui_frame_timer_early_in(0) there). Wakes made before that turn come to one early pass.
void gui_frame_timer_wake();

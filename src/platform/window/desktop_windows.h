// Other programs' top-level windows on the desktop: found by process id, by class name or title,
// measured, minimised, restored, maximised, asked to close, sent a key or a message, and watched for
// minimising and restoring.
//
// Everything here reaches the desktop through a connection of its own (never the main window's
// toolkit), opened on first use. Without a desktop every query answers "none" and every action
// answers false; a window that vanished between finding and acting only makes that action false.
// The functions may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A top-level window of the desktop (0 is none).
using DesktopWindow = uint32_t;

// Whether a desktop can be reached at all.
bool desktop_windows_available();

// The top-level windows whose owner is the process id on this machine; empty for pid 0 or less.
std::vector<DesktopWindow> desktop_windows_of_process(int32_t pid);
// The top-level windows whose class (the second part of the window's class hint) is the name.
std::vector<DesktopWindow> desktop_windows_of_class(const std::string& class_name);
// The first top-level window, in the desktop's order, whose class is class_name and whose title
// (UTF-8) is title; an empty text matches every window. 0 when none matches.
DesktopWindow desktop_window_find(const std::string& class_name, const std::string& title);
// The size of the window's inside (what the program draws, without the manager's frame); false when
// the window does not exist.
bool desktop_window_size(DesktopWindow window, int32_t* width, int32_t* height);

// Minimises the window; false when it could not be asked.
bool desktop_window_minimize(DesktopWindow window);
// Brings the window back from minimised or maximised and activates it; false when it could not be
// asked.
bool desktop_window_restore(DesktopWindow window);
// Maximises the window (both directions) and activates it; false when it could not be asked.
bool desktop_window_maximize(DesktopWindow window);
// Asks the window to close the way its close button does (the program may refuse or ask the user);
// false when neither the window manager nor the window itself takes such a request.
bool desktop_window_close(DesktopWindow window);
// Sends a press and release of the Windows virtual key vk to this window only, the modifier virtual
// key (Shift, Control or Alt, 0 for none) pressed around it. Keys outside letters, digits, Return,
// Escape, Tab, Space, the arrows and F1 to F12 give false, as does a vk of 0 or less.
bool desktop_window_send_key(DesktopWindow window, int32_t vk, int32_t modifier_vk);
// Sends the window a message whose kind is the registered message name, with one number of data.
bool desktop_window_send_message(DesktopWindow window, const std::string& message_name, int64_t data);

// Calls listener(true) when a top-level window of the process id becomes minimised and
// listener(false) when one comes back from minimised, from a watching thread of its own, until the
// watch is removed. A window first seen minimised counts as a minimising. 0 when nothing can be
// watched (no desktop, pid 0 or less, no thread); the listener is then never called. With
// minimize_first_window, the first window of the process that the window manager shows (its state
// normal) is minimised at once, which the listener then hears as a minimising; a window first seen
// minimised already counts as that first window.
uint64_t desktop_watch_process_windows(int32_t pid, std::function<void(bool minimized)> listener,
                                       bool minimize_first_window = false);
// Ends the watch; once it returns the listener is not running and is never called again. Must not
// be called from a listener. Nothing for 0 or an ended watch.
void desktop_unwatch(uint64_t watch);

// Child windows kept over the main window and pop-up menus, as the scene's native-window objects use
// them. The toolkit side implements the operations and installs them when the library loads; without
// them (no toolkit, no main window) objects get no child windows and menus close at once unchosen.
//
// Invariant: a child is named by a handle > 0 that stays unique for the life of the process; 0 names
// no child. Every operation on a handle that names no live child does nothing. Positions and sizes
// are in the main window's client coordinates, in scene units. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of a pop-up menu: a command with its identifier (> 0), or a submenu with its entries.
struct PopupMenuEntry {
    std::u16string text;
    bool checked = false;
    bool disabled = false;
    int32_t id = 0;  // commands only
    bool submenu = false;
    std::vector<PopupMenuEntry> entries;  // submenus only
};

struct NativeChildOps {
    // A hidden child window of the main window at (0, 0) with the size; its handle, 0 when none can
    // be made.
    int32_t (*create)(int32_t width, int32_t height);
    void (*destroy)(int32_t handle);
    // Moves and sizes the child without changing its stacking order.
    void (*move)(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height);
    void (*show)(int32_t handle, bool visible);
    // Shows a picture (RGBA rows, top row first, width × 4 bytes each) in the child, scaled to it;
    // the child keeps a copy.
    void (*show_picture)(int32_t handle, int32_t width, int32_t height, const uint8_t* rgba);
    // Shows the menu with its bottom-left corner at the client point and waits until it closes:
    // the chosen command's identifier, 0 when none was chosen.
    int32_t (*popup_menu)(const std::vector<PopupMenuEntry>& entries, int32_t x, int32_t y);
    // The display's own identifier of the child's window (what screen captures take) and its client
    // size in device pixels; 0 when the handle names no live child.
    uint64_t (*system_window)(int32_t handle, int32_t* width, int32_t* height);
};

// Installs the toolkit's operations (every member set).
void set_native_child_ops(const NativeChildOps& ops);
// The installed operations; null before the toolkit installed them.
const NativeChildOps* native_child_ops();

// The scene objects shown as child windows of the main window rather than drawn: the base
// native_window (stored as NATIVE_WINDOW) with its placement, and the pop-up menu classes
// native_menu_item and native_menu, whose menu appears while a script sets visible.
//
// Invariant: HWND is 0 or the handle of a child window the object owns (platform/window/
// native_children.h); OLD_X..OLD_H and OLD_VISIBLE are what was last given to that window, so a
// placement equal to them makes no window call. Main thread only.
#pragma once

#include <cstdint>

#include "host/layer/quorel_layer.h"
#include "objects/visual/visual_records.h"
#include "support/values/string_utils.h"

struct native_window {
    visobj_2d base;
    int32_t OLD_X, OLD_Y, OLD_W, OLD_H;  // the rectangle last given to the child window
    int32_t decorations;                 // kept for scripts
    bool OLD_VISIBLE;                    // the visibility last given to the child window
    int32_t HWND;                        // the child window's handle; 0 without one
    void* OLD_WNDPROC;                   // unused here: children forward input by themselves
};

struct native_menu_item {
    visobj_2d base;
    string* text;  // null shows as an empty text
    bool checked;
    bool disabled;
};

struct native_menu {
    native_menu_item base;
    int32_t options;  // kept for scripts
};

// -1 without window. Otherwise gives the window the visibility when it differs from OLD_VISIBLE; 0.
int32_t native_window_set_visible(native_window* self, bool visible);
// -1 without window. Otherwise moves and sizes the window when the rectangle differs from
// OLD_X..OLD_H; 0.
int32_t native_window_set_rect(native_window* self, int32_t x, int32_t y, int32_t width, int32_t height);
// The render pass's placement of the native windows through the two functions above.
NativeWindowHooks native_window_placement_hooks();

// The visibility callback of the menu classes: while visible is set, shows the object's children as
// a pop-up menu at position, waits for the choice, posts on_mouse_click to the chosen item and sets
// visible false again.
void native_menu_popup(object* self);

extern "C" {
// visobj_2d construction, then every own member zero.
void C1__v__PZ13NATIVE_WINDOW(native_window* self);
// Destroys the child window, then the visobj_2d part.
void D1__v__PZ13NATIVE_WINDOW(native_window* self);
// Does nothing: child windows have no decorations to change.
void on_set_decorations__v__PZ13NATIVE_WINDOW(native_window* self);
// visobj_2d construction, text, checked and disabled cleared, the menu's visibility callback.
void C1__v__PZ16native_menu_item(native_menu_item* self);
// The same, then options 0.
void C1__v__PZ11native_menu(native_menu* self);
// The visual-object destructor.
void D1__v__PZ16native_menu_item(native_menu_item* self);
void D1__v__PZ11native_menu(native_menu* self);
}

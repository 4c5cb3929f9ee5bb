// Declarations of the function groups whose natives live with the layer and the object classes.
#pragma once

class Types;

// Declares ticks() and the thirteen `in` natives (int32 kind, reference to T, T, uint32 start,
// uint32 duration).
void declare_tween_functions(Types& registry);
// Declares the global focus and hit functions (grab_focus, focus, clear_focus, lose_focus, hit).
void register_object_focus_functions(Types& registry);
// Declares the global mouse functions of 2D objects (mouse_capture, mouse_trap, mouse_release).
void register_visobj_2d_mouse_functions(Types& registry);

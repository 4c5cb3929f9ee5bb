// The declarations of the native window classes: `native_menu_item` and `native_menu` (a pop-up menu
// shown by making it visible), `native_window` (hidden, stored as NATIVE_WINDOW: a child window placed
// over the object's bounds) and `native_video` (a movie shown in such a window).
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror. Natives still to come are declared unbound (a method without an address): a program that
// calls one is refused when its code is linked.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> native_window_class_declarations();

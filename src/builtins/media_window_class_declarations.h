// The declarations of the moving-picture, page and native-window classes: `video_source` and
// `webcam_source` (image buffers fed by a movie or a camera), `video` and `webcam` (their 2D visual
// counterparts), `browser` and `flash` (a page or a movie drawn into the scene), the pop-up menu
// classes `native_menu_item` and `native_menu`, and `native_window` (hidden, stored as
// NATIVE_WINDOW) with `native_browser`, `native_flash` and `native_video`, which show a child
// window placed over the object's bounds.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records will mirror. None of these classes has natives of its own yet: every method and setter is
// declared unbound, and no constructor or destructor is bound, so that generated code runs the
// nearest built base's constructor and the collector that base's destructor (see declare_class).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> media_window_class_declarations();

// The declarations of the page and Flash classes: `browser` and `flash` (a page or a movie drawn into
// the scene) and `native_browser` and `native_flash` (shown in a child window over the object).
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror. Natives still to come are declared unbound (a method without an address): a program that
// calls one is refused when its code is linked.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> browser_class_declarations();

// The declarations of the root class `object`, of the helper classes `key` and
// `drag_n_drop_helper` and of the timers (the nested `layer` is in layer_class_declarations.h).
//
// The member order of each entry list is the record layout compiled code uses; the method order
// fixes the ids the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> object_class_declarations();

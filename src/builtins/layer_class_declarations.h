// The declaration of the nested `layer`: a 2D object whose second script module runs in a layer of
// its own.
//
// The member order of the entry list is the record layout compiled code uses; the method order
// fixes the ids the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// The `layer` class.
std::vector<ClassDeclaration> layer_class_declarations();

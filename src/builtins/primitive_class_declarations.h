// The declarations of the generated meshes: the abstract PRIMITIVE (registered under its upper-case
// name, so scripts cannot name it) with the kinds box, cone, cylinder, extrude, gear, lathe, plane,
// sphere and torus, the sky dome and the particle emitter.
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror (objects/primitives/, objects/particles/).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> primitive_class_declarations();

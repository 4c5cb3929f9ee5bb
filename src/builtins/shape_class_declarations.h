// The declarations of the vector-drawing classes: `path_2d` and `path_3d` (command lists drawn as
// line lists) and `shape` (a path_2d filled and stroked, or a shape or model file).
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror (objects/shapes/path_records.h).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> shape_class_declarations();

// The declarations of the meshes: the abstract `mesh_2d` (shown as a 2D object through a camera of its
// own) and `mesh_3d` (placed in a 3D world). The materials, the model classes and the animations
// join this file as their natives arrive.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror (objects/meshes/mesh_objects.h).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> mesh_class_declarations();

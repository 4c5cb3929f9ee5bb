// The declarations of the materials, the meshes and what they show: `material`, the abstract
// `mesh_2d` (shown as a 2D object through a camera of its own) and `mesh_3d` (placed in a 3D world),
// the model classes `model_static_2d`, `model_static_3d` and `model_3d`, and the animations
// `animation` and `animation_mixer`. The material presets are declared by register_material_presets.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror (objects/meshes/mesh_objects.h).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> mesh_class_declarations();

// The declarations of the 3D roots and the cameras: `visobj_3d` (size, placement, rotation,
// orientation, velocity and bounds in a 3D world), `visobj_camera` (a 2D object looking into a 3D
// world) and `visobj_camera_and_3d` (a camera with a 3D transform of its own). The concrete cameras,
// the lights and the world join this file as their natives arrive.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror (objects/visual/visual_records.h).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> scene3d_class_declarations();

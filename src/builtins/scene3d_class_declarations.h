// The declarations of the 3D roots and the cameras: `visobj_3d` (size, placement, rotation,
// orientation, velocity and bounds in a 3D world), `visobj_camera` (a 2D object looking into a 3D
// world), `camera` (the concrete camera with its movements and fog), `visobj_camera_and_3d` (a camera
// with a 3D transform of its own), the lights (`light` and its ambient, directional, point and spot
// kinds) and `world`, the 3D root a camera shows.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror (objects/visual/visual_records.h).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> scene3d_class_declarations();

// The declarations of the roots of the visual classes: `visobj` (visibility, tint, blend mode, the
// three matrices, the mesh components, material, effect and hit detection) and `visobj_2d` (size,
// placement and bounds in the 2D scene). The other 2D classes join this file as their natives arrive.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror (objects/visual/visual_records.h).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> visual_class_declarations();

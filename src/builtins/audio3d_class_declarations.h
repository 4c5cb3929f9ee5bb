// The declarations of the 3D sound classes: `audio_3d` (a sound placed in the 3D scene, with the
// playback members and methods of the plain audio object but no tracks, tags or async) and
// `audio_blocker_3d` (a box that blocks 3D sound).
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror (objects/audio3d/).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> audio3d_class_declarations();

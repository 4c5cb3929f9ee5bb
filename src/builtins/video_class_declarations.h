// The declarations of the movie and camera classes: `video_source` and `webcam_source` (image buffers
// fed by a movie or a camera) and `video` and `webcam` (their 2D visual counterparts).
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror. Natives still to come are declared unbound (a method without an address): a program that
// calls one is refused when its code is linked.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> video_class_declarations();

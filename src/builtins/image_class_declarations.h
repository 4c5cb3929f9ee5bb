// The declaration of `image_buffer` (a pixel image with the image operations as methods; hidden, so
// scripts reach it through the classes derived from it). The other GPU and image classes join this
// file as their natives arrive.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror; the method order fixes the ids the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> image_class_declarations();

// The declarations of the sound classes: audio, the script-side player of one sound.
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror; the method order fixes the ids the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per sound class, in no particular order.
std::vector<ClassDeclaration> audio_class_declarations();

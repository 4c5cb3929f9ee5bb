// The declaration of `midi`: a standard MIDI file read into arrays of note times, names and
// velocities.
//
// The member order of the entry list is the record layout compiled code uses and the host's record
// mirrors (objects/midi/midi_object.h).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> midi_class_declarations();

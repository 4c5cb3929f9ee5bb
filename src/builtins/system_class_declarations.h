// The declarations of the single-instance system classes (io, program, service_manager, system,
// window and the records system embeds: locale_info, tuning, state; window's geometry) and of the
// class `process` (child programs).
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror (the sizes the host exports are measured on them); the method order fixes the ids
// the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> system_class_declarations();

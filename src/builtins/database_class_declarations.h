// The declarations of the database classes (`database`, the hidden base holding the busy time-out,
// and `database_sqlite`) and of `xml_node`.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror (objects/data/); the method order fixes the ids the registry gives the declared
// functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> database_class_declarations();

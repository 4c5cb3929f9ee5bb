// The declarations of the data and network classes whose natives the library has: `file_watcher`
// (folders and files watched for changes) and `qrlfile` (the writer of resource packages). The
// database, HTTP, network and XML classes join as their natives arrive.
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror; the method order fixes the ids the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> data_class_declarations();

// The declarations of the web server classes: `web_server` (an embedded HTTP server on a port) and
// `web_request` (one request it received, answered with reply).
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records (objects/net/web_server_object.h) mirror; the method order fixes the ids the registry
// gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> web_server_class_declarations();

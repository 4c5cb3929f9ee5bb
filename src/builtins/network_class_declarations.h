// The declarations of the network classes: `http` (requests over HTTP and HTTPS, with its natives)
// and `network` (a TCP client), declared with its record and methods while its natives are not in
// the library yet (methods unbound, no constructor or destructor), so compiled programs lay out its
// objects as the runtime will. The web server classes are declared in
// builtins/web_server_class_declarations.h.
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror; the method order fixes the ids the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per class above, in no particular order.
std::vector<ClassDeclaration> network_class_declarations();

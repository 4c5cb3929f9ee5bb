// Entry tables of web_request and web_server.
#include "builtins/web_server_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/net/web_server_object.h"

#define N(function) native_address(function)

namespace {

// Filled by the server for each request; headers holds each header's value under its name and the
// hidden CONN the connection that reply writes to while the handler runs.
const std::vector<BuiltinEntry>& web_request_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("request_method", "string"),
        entry_property("uri", "string"),
        entry_property("http_version", "string"),
        entry_property("query_string", "string"),
        entry_property("remote_user", "string"),
        entry_property("remote_ip", "string"),
        entry_property("remote_port", "int32"),
        entry_property("status_code", "int32"),
        entry_property("is_ssl", "bool"),
        entry_property("headers", "string[]"),
        entry_property("CONN", "void*"),
        entry_method("reply", "void", "string", N(reply__v__PZ11web_requestPZ6string)),
        entry_constructor(N(C1__v__PZ11web_request)),
        entry_destructor(N(D1__v__PZ11web_request)),
    };
    return entries;
}

// port is the text the server listens on; the hidden CTX holds the running server.
const std::vector<BuiltinEntry>& web_server_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("port", "string"),
        entry_property("CTX", "void*"),
        entry_method("start", "void", "", N(start__v__PZ10web_server)),
        entry_method("stop", "void", "", N(stop__v__PZ10web_server)),
        entry_constructor(N(C1__v__PZ10web_server)),
        entry_destructor(N(D1__v__PZ10web_server)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> web_server_class_declarations() {
    return {
        {"web_request", TYPE_WEB_REQUEST, web_request_entries},
        {"web_server", TYPE_WEB_SERVER, web_server_entries},
    };
}

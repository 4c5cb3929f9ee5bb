// Entry tables of http and network.
#include "builtins/network_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/net/http_object.h"
#include "objects/net/network_object.h"

#define N(function) native_address(function)

namespace {

// state takes the constants' values; post_fields names post_data and async_loading names async.
const std::vector<BuiltinEntry>& http_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("in_progress", kHttpInProgress),
        entry_int_constant("complete", kHttpComplete),
        entry_int_constant("authentication_required", kHttpAuthenticationRequired),
        entry_int_constant("error", kHttpError),
        entry_int_constant("stop_pending", kHttpStopPending),
        entry_int_constant("stopped", kHttpStopped),
        entry_property("url", "string"),
        entry_property("result", "string"),
        entry_property("filename", "string"),
        entry_property("useragent", "string"),
        entry_property("user", "string"),
        entry_property("password", "string"),
        entry_property("state", "int32"),
        entry_property("post_data", "string"),
        entry_alias("post_fields", "string", "7"),
        entry_property("additional_headers", "string"),
        entry_property("additional_post_data", "string"),
        entry_property("receive_timeout", "int32"),
        entry_property("async", "bool"),
        entry_alias("async_loading", "bool", "11"),
        entry_method("get", "bool", "string", N(get__b__PZ4httpPZ6string)),
        entry_method("get_file", "bool", "string string", N(get_file__b__PZ4httpPZ6stringPZ6string)),
        entry_method("test_file", "bool", "string string", N(test_file__b__PZ4httpPZ6stringPZ6string)),
        entry_method("get_length", "int32", "string", N(get_length__i__PZ4httpPZ6string)),
        entry_method("post", "bool", "string string", N(post__b__PZ4httpPZ6stringPZ6string)),
        entry_method("put_file", "bool", "string string", N(put_file__b__PZ4httpPZ6stringPZ6string)),
        entry_method("post_file", "bool", "string string string",
                     N(post_file__b__PZ4httpPZ6stringPZ6stringPZ6string)),
        entry_method("stop", "bool", "", N(stop__b__PZ4http)),
        entry_method("add_additional_header", "void", "string string",
                     N(add_additional_header__v__PZ4httpPZ6stringPZ6string)),
        entry_method("add_additional_post_data", "void", "string string",
                     N(add_additional_post_data__v__PZ4httpPZ6stringPZ6string)),
        entry_method("clear_additional_headers", "void", "", N(clear_additional_headers__v__PZ4http)),
        entry_method("clear_additional_post_data", "void", "", N(clear_additional_post_data__v__PZ4http)),
        entry_constructor(N(C1__v__PZ4http)),
        entry_destructor(N(D1__v__PZ4http)),
    };
    return entries;
}

// A TCP client connection; socket holds the native socket.
const std::vector<BuiltinEntry>& network_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("connected", 1),
        entry_int_constant("disconnected", 2),
        entry_property("state", "int32"),
        entry_property("host", "string"),
        entry_property("port", "int32"),
        entry_property("timeout", "uint32"),
        entry_property("async", "bool"),
        entry_property("socket", "uint64"),
        entry_method("connect", "void", "", N(connect__v__PZ7network)),
        entry_method("disconnect", "void", "", N(disconnect__v__PZ7network)),
        entry_method("send_string", "string", "string", N(send_string__PZ6string__PZ7networkPZ6string)),
        entry_constructor(N(C1__v__PZ7network)),
        entry_destructor(N(D1__v__PZ7network)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> network_class_declarations() {
    return {
        {"http", TYPE_HTTP, http_entries},
        {"network", TYPE_NETWORK, network_entries},
    };
}

// The web_server and web_request script classes: a program answers HTTP requests through an
// embedded HTTP server (CivetWeb). For every request the program's global function
// on_web_request(web_server, web_request) runs on one of the server's threads and writes the whole
// answer, status line and headers included, with web_request.reply.
//
// Invariants:
// - A web_server's CTX is null or a server of the process-wide server table (web_server_object.cpp).
//   The table entry was filled on the script thread by start: the object, its layer, the handler's
//   machine code and the web_request record size. Request threads read only that entry, never the
//   type registry, which belongs to the script thread.
// - A server thread is registered with the collector for the whole of each handler call, so a
//   web_request, its strings and its headers map (all collected blocks) stay alive while the handler
//   that holds them on its stack runs; outside the calls it holds no collected memory.
// - A web_request's CONN is set only while on_web_request runs for it; reply afterwards does nothing.
// - A web_request's status_code is 0 until its first reply, then the code of the status line that
//   reply begins with (0 when it begins with none); later replies, the rest of the answer, leave it.
// - Servers bind to 127.0.0.1 unless the port text names an address.
#pragma once

#include <cstdint>
#include <string>

#include "support/core/object.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

struct web_request {
    object base;
    string* request_method;
    string* uri;
    string* http_version;
    string* query_string;
    string* remote_user;
    string* remote_ip;
    int32_t remote_port;
    int32_t status_code;
    bool is_ssl;
    MAP* headers;  // header value by header name
    void* CONN;    // the connection, while the handler runs
};

struct web_server {
    object base;
    string* port;
    void* CTX;  // the running server, null when stopped
};

// The server library's listening_ports text for a port member: each comma-separated entry that is a
// bare port (digits, optionally followed by the library's 's' or 'r' flag) is bound to 127.0.0.1;
// an entry that names an address ("0.0.0.0:8080", "[::1]:80", "+80") is kept as written.
std::string web_server_listening_ports(const std::string& port);

// Formats a client address: dotted "%d.%d.%d.%d" for IPv4 (and IPv4 mapped into IPv6), the text as
// given for any other address.
std::string web_client_address_text(const std::string& address);

// The status code of the status line an answer begins with ("HTTP/1.1 404 Not Found" gives 404), or 0
// when the bytes do not begin with one.
int32_t web_reply_status_code(const std::string& bytes);

// Stops every running server and waits for their requests to end. Shutdown calls it before the
// layers whose code the handlers run are destroyed.
void web_servers_stop_all();

extern "C" {
// The object header, port "80", CTX null.
void C1__v__PZ10web_server(web_server* self);
// Stops the server when it still runs (the object was collected without stop).
void D1__v__PZ10web_server(web_server* self);
// Resolves on_web_request(web_server, web_request) in the object's layer, then starts the server on
// the port; CTX is set when it runs. A server that already runs is left as it is (a warning).
void start__v__PZ10web_server(web_server* self);
// Stops the server, waiting for its running requests; CTX becomes null. Nothing when stopped, and
// refused (a warning) from a request of the server itself, which would wait for itself.
void stop__v__PZ10web_server(web_server* self);
// The object header; every member null or 0.
void C1__v__PZ11web_request(web_request* self);
void D1__v__PZ11web_request(web_request* self);
// Writes the UTF-8 bytes of text to the request's connection, exactly as given; nothing once the
// handler has returned or for an empty text.
void reply__v__PZ11web_requestPZ6string(web_request* self, const string* text);
}

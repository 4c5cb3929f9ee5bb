// The fixed texts of failed navigations.
#include "objects/browser/navigate_error_text.h"

#include "platform/window/web_view.h"

namespace {

struct CodeText {
    int32_t code;
    const char* text;
};

const CodeText kTexts[] = {
    {400, "400 The request could not be processed by the server due to invalid syntax."},
    {401, "401 The requested resource requires user authentication."},
    {402, "402 Not currently implemented in the HTTP protocol."},
    {403, "403 The server understood the request, but is refusing to fulfill it."},
    {404, "404 The server has not found anything matching the requested URI."},
    {405, "405 The HTTP verb used is not allowed."},
    {406, "406 No responses acceptable to the client were found."},
    {407, "407 Proxy authentication required."},
    {408, "408 The server timed out waiting for the request."},
    {409, "409 The request could not be completed due to a conflict with the current state of the resource."},
    {410, "410 The requested resource is no longer available at the server, and no forwarding address is known."},
    {411, "411 The server refuses to accept the request without a defined content length."},
    {412, "412 The precondition given in one or more of the request header fields evaluated to false when it was "
          "tested on the server."},
    {413, "413 The server is refusing to process a request because the request entity is larger than the server "
          "is willing or able to process."},
    {414, "414 The server is refusing to service the request because the request URI is longer than the server is "
          "willing to interpret."},
    {415, "415 The server is refusing to service the request because the entity of the request is in a format not "
          "supported by the requested resource for the requested method."},
    {449, "449 The request should be retried after doing the appropriate action."},
    {500, "500 The server encountered an unexpected condition that prevented it from fulfilling the request."},
    {501, "501 The server does not support the functionality required to fulfill the request."},
    {502, "502 The server, while acting as a gateway or proxy, received an invalid response from the upstream "
          "server it accessed in attempting to fulfill the request."},
    {503, "503 The service is temporarily overloaded."},
    {504, "504 The request was timed out waiting for a gateway."},
    {505, "505 The server does not support, or refuses to support, the HTTP protocol version that was used in the "
          "request message."},
    {WEB_ERROR_BAD_URL, "The URL could not be parsed."},
    {WEB_ERROR_HOST_NOT_FOUND, "The server or proxy was not found."},
    {WEB_ERROR_CONNECT_FAILED, "The attempt to connect to the Internet has failed."},
    {WEB_ERROR_CONNECTION_LOST, "The download has failed (the connection was interrupted)."},
    {WEB_ERROR_TIMED_OUT, "The Internet connection has timed out."},
    {WEB_ERROR_CERTIFICATE, "The Secure Sockets Layer (SSL) certificate is invalid."},
    {WEB_ERROR_UNKNOWN_PROTOCOL,
     "The protocol is not known and no pluggable protocols have been entered that match."},
    {WEB_ERROR_ABORTED, "Binding was terminated."},
};

}  // namespace

const char* navigate_error_text(int32_t code) {
    for (const CodeText& entry : kTexts)
        if (entry.code == code) return entry.text;
    return "Unknown error";
}

// The HTTP trace of a libcurl transfer (on with the runtime's show-http switch), logged at INFO with
// the handle; every header line and address goes through the redaction of platform/net/http_text.h,
// so no credential, cookie or session key is ever written.
#pragma once

#include <curl/curl.h>

// Installs the trace on the handle when show-http is on; does nothing otherwise.
void curl_trace_install(CURL* curl);
// True when HTTP traces are written.
bool curl_trace_on();

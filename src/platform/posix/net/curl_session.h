// What every libcurl transfer of the runtime shares: the library's global set-up (done once), the
// process's one cookie store, and the settings no transfer may go without.
//
// Invariant: curl_transfer_new hands out handles on which those settings are already made; the
// settings are never loosened afterwards (peer and host verification stay on, only http and https are
// spoken, redirects stay within them).
#pragma once

#include <curl/curl.h>

#include <string>

// A new easy handle with: protocols and redirect protocols http and https, redirects followed (at
// most 10), peer and host name verification against the trusted authorities, no signals, a 60-second
// connect time-out, the process's cookie store (cookies kept in memory for the process's life), file
// times asked for, and errors written into error_buffer (CURL_ERROR_SIZE bytes, kept alive by the
// caller). Null when libcurl cannot make a handle.
CURL* curl_transfer_new(char* error_buffer);

// The trusted-authorities file in force (empty: the system's store).
std::string curl_trusted_authorities();

// Downloads over HTTP and HTTPS: one blocking GET of a whole resource into memory.
//
// Only http:// and https:// addresses are fetched, redirects included, and HTTPS peers are verified
// against the trusted authorities (peer and host name; see platform/net/http_client.h), so a download
// never reaches a local file or another protocol and never trusts an unchecked peer. Downloads share
// the process's cookie store with the HTTP client.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HttpDownload {
    std::vector<uint8_t> body;
    int64_t last_modified = -1;  // seconds since 1970 from the Last-Modified header; -1 when absent
    long status = 0;             // the final HTTP status; 0 when no response arrived
};

// Fetches the address (UTF-8) and fills out. True for a 2xx answer whose body arrived whole; false
// otherwise, after logging the failure at WARN with the address and the reason.
bool http_download(const std::string& url, HttpDownload* out);

// The HTTP client: one blocking request (GET, form POST, multipart POST or a file sent as the POST
// body) made on the calling thread, reporting progress to a listener as the transfer goes.
//
// Every request shares the process's one cookie store (cookies set by one response go with the next
// request to the same site), follows redirects, and speaks http and https only; HTTPS peers are always
// verified (peer and host name) against the trusted authorities (see http_set_trusted_authorities).
// Secrets never reach the log: HTTP traces redact credentials, cookies and secret query values.
//
// Invariant: a request never throws and never leaves the calling thread; the response tells apart a
// transport failure (sent false, error_text set) from any HTTP status, which is no failure here.
#pragma once

#include <cstdint>
#include <string>

// A proxy the request goes through; an empty host leaves the choice to the environment (http_proxy,
// https_proxy, no_proxy).
struct HttpProxy {
    std::string host;
    int32_t port = 0;  // 0: the proxy's default port
    std::string user;
    std::string password;
};

struct HttpRequest {
    enum Kind {
        GET,        // GET of url
        FORM_POST,  // POST of body as a form (application/x-www-form-urlencoded unless headers name a type)
        MULTIPART,  // POST of the pairs in body ("a=1&b=2") and the file at file_path as multipart/form-data
        FILE_POST,  // POST of the bytes of the file at file_path, typed image/jpeg
    };
    Kind kind = GET;
    std::string url;         // UTF-8
    std::string user;        // credentials used when the url carries none; empty for none
    std::string password;
    std::string user_agent;  // empty: the library's default
    std::string headers;     // extra header lines, each "Name: value\r\n"; see http_header_block_valid
    std::string body;        // FORM_POST and MULTIPART
    std::string file_path;   // MULTIPART and FILE_POST (UTF-8)
    int64_t if_modified_since = -1;  // seconds since 1970 (UTC): asks for the body only when newer
    int32_t receive_timeout_ms = 0;  // longest wait for the server's next bytes; 0: 30 seconds
    HttpProxy proxy;
};

struct HttpResponse {
    bool sent = false;           // a status arrived; false for a transport failure
    int32_t status = -1;         // the final status (after redirects); -1 when none arrived
    std::string body;            // the bytes of the final response, also for statuses of 400 and more
    std::string content_type;    // empty when the server named none
    int64_t content_length = 0;  // from the headers; 0 when unknown
    int64_t last_modified = -1;  // seconds since 1970 (UTC) from Last-Modified; -1 when absent
    std::string error_text;      // transport failure in words ("The operation timed out", ...)
    double upload_speed = 0;     // bytes per second sent, and the transfer's whole time in seconds
    double total_seconds = 0;
};

// Told about the transfer while it runs, on the requesting thread.
class HttpProgressListener {
public:
    virtual ~HttpProgressListener() = default;
    // After each piece of the response body: the bytes received so far and the Content-Length (0
    // when unknown). For a FILE_POST also while sending: the bytes sent plus received so far and
    // the totals of both.
    virtual void on_progress(int64_t done, int64_t total) = 0;
    // Asked now and then during a FILE_POST; false aborts the transfer (a transport failure).
    virtual bool keep_going() { return true; }
};

// Performs the request and fills out. True when a status arrived (out->sent). A header block that
// fails http_header_block_valid, a url that is not http or https, or a file that cannot be read
// (FILE_POST; a MULTIPART whose file cannot be read sends the file part empty) are transport
// failures whose words say so; nothing is sent then.
bool http_perform(const HttpRequest& request, HttpResponse* out, HttpProgressListener* listener);

// Replaces the authorities HTTPS peers are checked against with the PEM file (empty: the system's
// store again). For deployments with a private authority, and for tests; verification stays on.
// The environment variable QUOREL_CA_BUNDLE, when set to an existing file, gives the first value.
void http_set_trusted_authorities(const std::string& pem_file);

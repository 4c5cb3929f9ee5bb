// http_perform over libcurl: one easy handle per request, made by curl_transfer_new (cookies shared
// by the process, redirects followed, peers verified), with the request's own headers, body,
// credentials, proxy and receive time-out added.
//
// Invariant: everything a callback touches lives in the Transfer on this function's stack for the
// whole of curl_easy_perform; callbacks never throw.
#include <curl/curl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/net/http_text.h"
#include "platform/posix/net/curl_session.h"
#include "platform/posix/net/curl_trace.h"
#include "support/core/error_log.h"

namespace {

using Clock = std::chrono::steady_clock;

// The receive time-out used when the request names none.
constexpr int32_t kDefaultReceiveTimeoutMs = 30000;

// The receive time-out for a request that names none: QUOREL_HTTP_RECEIVE_TIMEOUT_MS when it holds a
// positive number of milliseconds (the tests of programs that wait out a stalled server set it, so
// they need not wait half a minute each time), otherwise kDefaultReceiveTimeoutMs. Read for every
// request, so a process that changes its environment is followed.
int32_t default_receive_timeout_ms() {
    const char* text = std::getenv("QUOREL_HTTP_RECEIVE_TIMEOUT_MS");
    if (!text || !*text) return kDefaultReceiveTimeoutMs;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0 || value > kDefaultReceiveTimeoutMs) return kDefaultReceiveTimeoutMs;
    return static_cast<int32_t>(value);
}

struct Transfer {
    CURL* curl = nullptr;
    HttpResponse* response = nullptr;
    HttpProgressListener* listener = nullptr;
    bool reports_sending = false;  // FILE_POST: progress counts bytes sent too, and may be stopped
    int32_t receive_timeout_ms = kDefaultReceiveTimeoutMs;
    Clock::time_point last_activity = Clock::now();
    curl_off_t last_bytes = -1;
    curl_off_t last_reported = -1;
    bool timed_out = false;
    bool stopped = false;
    FILE* upload = nullptr;
};

size_t receive_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (bytes == 0) return 0;
    t->response->body.append(data, bytes);
    t->last_activity = Clock::now();
    if (t->listener && !t->reports_sending) {
        curl_off_t total = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        t->listener->on_progress(static_cast<int64_t>(t->response->body.size()), total > 0 ? total : 0);
    }
    return bytes;
}

size_t send_file(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t got = std::fread(buffer, 1, size * count, t->upload);
    if (got == 0 && std::ferror(t->upload)) return CURL_READFUNC_ABORT;
    return got;
}

// Called by libcurl at least once a second: ends a transfer whose server has sent nothing for the
// receive time-out, and reports an upload's progress.
int on_transfer_progress(void* user, curl_off_t down_total, curl_off_t down_now, curl_off_t up_total,
                         curl_off_t up_now) {
    auto* t = static_cast<Transfer*>(user);
    curl_off_t bytes = down_now + up_now;
    Clock::time_point now = Clock::now();
    if (bytes != t->last_bytes) {
        t->last_bytes = bytes;
        t->last_activity = now;
    } else if (now - t->last_activity > std::chrono::milliseconds(t->receive_timeout_ms)) {
        t->timed_out = true;
        return 1;
    }
    if (t->reports_sending && t->listener) {
        if (!t->listener->keep_going()) {
            t->stopped = true;
            return 1;
        }
        if (bytes != t->last_reported) {
            t->last_reported = bytes;
            t->listener->on_progress(bytes, down_total + up_total);
        }
    }
    return 0;
}

// The words for a failed transfer, as the scripts see them inside "HTTP error (...)".
std::string failure_words(CURLcode code, const Transfer& t, const char* detail) {
    if (t.timed_out || code == CURLE_OPERATION_TIMEDOUT) return "The operation timed out";
    if (t.stopped) return "The operation was canceled";
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "The server name or address could not be resolved";
    case CURLE_COULDNT_RESOLVE_PROXY: return "The proxy name or address could not be resolved";
    case CURLE_COULDNT_CONNECT: return "A connection with the server could not be established";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return "The URL is invalid";
    case CURLE_PEER_FAILED_VERIFICATION: return "The certificate authority is invalid or incorrect";
    case CURLE_SSL_CONNECT_ERROR: return "A security error occurred";
    case CURLE_TOO_MANY_REDIRECTS: return "The request was redirected too many times";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return "The connection with the server was terminated abnormally";
    case CURLE_PARTIAL_FILE: return "The connection with the server was terminated abnormally";
    default: return detail && *detail ? detail : curl_easy_strerror(code);
    }
}

// True when the url itself carries a user name.
bool url_has_user(const std::string& url) {
    CURLU* parts = curl_url();
    if (!parts) return false;
    char* user = nullptr;
    bool has = curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
               curl_url_get(parts, CURLUPART_USER, &user, 0) == CURLUE_OK && user && *user;
    curl_free(user);
    curl_url_cleanup(parts);
    return has;
}

bool read_whole_file(const std::string& path, std::string* bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char piece[8192];
    for (size_t got; (got = std::fread(piece, 1, sizeof piece, f)) > 0;) bytes->append(piece, got);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

void append(Slist& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown) {
        list.release();
        list.reset(grown);
    }
}

void fail(HttpResponse* out, const std::string& words) {
    out->sent = false;
    out->status = -1;
    out->error_text = words;
}

void trace_response(const HttpRequest& request, const HttpResponse& out) {
    if (!curl_trace_on()) return;
    log_printf(LOG_INFO, "content type = '%s'", out.content_type.c_str());
    log_printf(LOG_INFO, "content length = %lld", static_cast<long long>(out.content_length));
    if (out.last_modified < 0) return;
    time_t when = static_cast<time_t>(out.last_modified);
    struct tm utc {};
    char text[64] = "";
    if (gmtime_r(&when, &utc)) std::strftime(text, sizeof text, "%c UTC", &utc);
    log_printf(LOG_INFO, "url '%s' modified at %s", http_redact_url(request.url).c_str(), text);
}

}  // namespace

bool http_perform(const HttpRequest& request, HttpResponse* out, HttpProgressListener* listener) {
    *out = HttpResponse{};
    std::vector<std::string> lines;
    if (!http_split_header_block(request.headers, &lines)) {
        fail(out, "The request header is not valid");
        return false;
    }
    std::string body;
    std::string content_type;
    FILE* upload = nullptr;
    curl_off_t upload_size = 0;
    switch (request.kind) {
    case HttpRequest::GET: break;
    case HttpRequest::FORM_POST:
        body = request.body;
        if (!http_header_block_names(request.headers, "Content-Type"))
            content_type = "Content-Type: application/x-www-form-urlencoded";
        break;
    case HttpRequest::MULTIPART: {
        std::string file_bytes;
        bool read = read_whole_file(request.file_path, &file_bytes);
        std::string boundary;
        body = http_multipart_body(request.body, request.file_path, file_bytes, read, &boundary);
        content_type = "Content-Type: multipart/form-data; boundary=" + boundary;
        // A type of the caller's would describe some other body: this body is multipart.
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (!http_header_block_names(line, "Content-Type")) kept.push_back(line);
        lines = std::move(kept);
        break;
    }
    case HttpRequest::FILE_POST: {
        upload = std::fopen(request.file_path.c_str(), "rb");
        struct stat info {};
        if (!upload || fstat(fileno(upload), &info) != 0) {
            if (upload) std::fclose(upload);
            fail(out, "The file could not be read");
            return false;
        }
        upload_size = info.st_size;
        content_type = "Content-Type: image/jpeg";
        break;
    }
    }

    char error[CURL_ERROR_SIZE] = "";
    CURL* curl = curl_transfer_new(error);
    if (!curl) {
        if (upload) std::fclose(upload);
        fail(out, "The HTTP library could not start a transfer");
        return false;
    }
    Transfer t;
    t.curl = curl;
    t.response = out;
    t.listener = listener;
    t.reports_sending = request.kind == HttpRequest::FILE_POST;
    t.upload = upload;
    t.receive_timeout_ms = default_receive_timeout_ms();
    if (request.receive_timeout_ms > 0) {
        if (curl_trace_on())
            log_printf(LOG_INFO, "Setting receive timeout from %d to %d ms", t.receive_timeout_ms,
                       request.receive_timeout_ms);
        t.receive_timeout_ms = request.receive_timeout_ms;
    }
    curl_trace_install(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receive_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_transfer_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    if (!request.user_agent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, request.user_agent.c_str());
    // Credentials in the url win; the given ones serve a url without any. Neither follows a
    // redirect to another host.
    if (!request.user.empty() && !url_has_user(request.url)) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    if (!request.proxy.host.empty()) {
        std::string proxy = request.proxy.host;
        if (request.proxy.port != 0) proxy += ":" + std::to_string(request.proxy.port);
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
        if (!request.proxy.user.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, request.proxy.user.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, request.proxy.password.c_str());
        }
    }
    if (request.if_modified_since >= 0) {
        curl_easy_setopt(curl, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
        curl_easy_setopt(curl, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(request.if_modified_since));
    }

    Slist headers;
    append(headers, "Accept: */*");
    if (request.kind != HttpRequest::GET) append(headers, "Expect:");  // send the body without waiting
    if (!content_type.empty()) append(headers, content_type);
    for (const std::string& line : lines) append(headers, line);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    if (request.kind == HttpRequest::FORM_POST || request.kind == HttpRequest::MULTIPART) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else if (request.kind == HttpRequest::FILE_POST) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, send_file);
        curl_easy_setopt(curl, CURLOPT_READDATA, &t);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, upload_size);
    }

    CURLcode result = curl_easy_perform(curl);
    long status = -1;
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status == 0) status = -1;
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) out->content_type = type;
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
        out->content_length = length;
    curl_off_t filetime = -1;
    if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &filetime) == CURLE_OK && filetime >= 0)
        out->last_modified = filetime;
    long unmet = 0;
    curl_easy_getinfo(curl, CURLINFO_CONDITION_UNMET, &unmet);
    curl_off_t speed = 0;
    curl_easy_getinfo(curl, CURLINFO_SPEED_UPLOAD_T, &speed);
    out->upload_speed = static_cast<double>(speed);
    curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME, &out->total_seconds);
    curl_easy_cleanup(curl);
    if (upload) std::fclose(upload);

    if (result != CURLE_OK || status < 0) {
        fail(out, failure_words(result, t, error));
        out->body.clear();
        return false;
    }
    out->sent = true;
    // A server that ignores the condition but answers with an older copy: libcurl drops the body,
    // which is the same as "not modified".
    out->status = unmet && status < 300 ? 304 : static_cast<int32_t>(status);
    trace_response(request, *out);
    return true;
}

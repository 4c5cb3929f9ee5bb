// http_download over libcurl: one easy handle per download, so downloads on several threads share
// nothing but libcurl's global state, which is set up once.
#include <curl/curl.h>

#include <mutex>

#include "platform/net/http_download.h"
#include "support/core/error_log.h"

namespace {

// libcurl's global set-up, done once before the first handle (it is not thread-safe itself).
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t append_body(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<uint8_t>*>(user);
    body->insert(body->end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + size * count);
    return size * count;
}

// The address as logged: without its query, which may carry a session key.
std::string shown(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

bool http_download(const std::string& url, HttpDownload* out) {
    init_curl_once();
    *out = HttpDownload{};
    CURL* curl = curl_easy_init();
    if (!curl) {
        log_printf(LOG_WARN, "http download of '%s' failed: no transfer handle", shown(url).c_str());
        return false;
    }
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // safe on loader threads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out->body);
    CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out->status);
    curl_off_t filetime = -1;
    if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &filetime) == CURLE_OK && filetime >= 0)
        out->last_modified = static_cast<int64_t>(filetime);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        log_printf(LOG_WARN, "http download of '%s' failed: %s", shown(url).c_str(),
                   error[0] ? error : curl_easy_strerror(result));
        out->body.clear();
        return false;
    }
    if (out->status < 200 || out->status > 299) {
        log_printf(LOG_WARN, "http download of '%s' failed: status %ld", shown(url).c_str(), out->status);
        out->body.clear();
        return false;
    }
    return true;
}

// http_download over libcurl: one easy handle per download, made with the settings every transfer
// shares (platform/posix/net/curl_session.h), so downloads on several threads share only libcurl's
// global state and the process's cookie store.
#include "platform/net/http_download.h"
#include "platform/net/http_text.h"
#include "platform/posix/net/curl_session.h"
#include "support/core/error_log.h"

namespace {

size_t append_body(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<uint8_t>*>(user);
    body->insert(body->end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + size * count);
    return size * count;
}

// The address as logged: without its query, which may carry a session key, and its credentials.
std::string shown(const std::string& url) { return http_redact_url(url.substr(0, url.find('?'))); }

}  // namespace

bool http_download(const std::string& url, HttpDownload* out) {
    *out = HttpDownload{};
    char error[CURL_ERROR_SIZE] = "";
    CURL* curl = curl_transfer_new(error);
    if (!curl) {
        log_printf(LOG_WARN, "http download of '%s' failed: no transfer handle", shown(url).c_str());
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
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

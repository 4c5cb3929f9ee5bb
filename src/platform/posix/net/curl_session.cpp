// The shared libcurl set-up: global initialisation, the share handle holding the process's cookies,
// and the settings every transfer starts with.
#include "platform/posix/net/curl_session.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

#include "platform/net/http_client.h"

namespace {

// The share handle and its locks: libcurl calls lock and unlock around every use of the shared
// cookie store (and of the shared name cache) from any thread.
struct Share {
    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
};

void lock_share(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Share*>(user)->locks[data].lock();
}
void unlock_share(CURL*, curl_lock_data data, void* user) { static_cast<Share*>(user)->locks[data].unlock(); }

// Made once on first use and kept for the process's life: transfers may still run on worker threads
// while the process ends.
Share* share() {
    static Share* made = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* s = new Share();
        s->handle = curl_share_init();
        if (s->handle) {
            curl_share_setopt(s->handle, CURLSHOPT_LOCKFUNC, lock_share);
            curl_share_setopt(s->handle, CURLSHOPT_UNLOCKFUNC, unlock_share);
            curl_share_setopt(s->handle, CURLSHOPT_USERDATA, s);
            curl_share_setopt(s->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
            curl_share_setopt(s->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        }
        return s;
    }();
    return made;
}

std::mutex g_authorities_lock;
bool g_authorities_read = false;
std::string g_authorities;

bool is_file(const char* path) {
    struct stat info {};
    return path && *path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string curl_trusted_authorities() {
    std::lock_guard<std::mutex> hold(g_authorities_lock);
    if (!g_authorities_read) {
        g_authorities_read = true;
        const char* from_environment = std::getenv("QUOREL_CA_BUNDLE");
        if (is_file(from_environment)) g_authorities = from_environment;
    }
    return g_authorities;
}

void http_set_trusted_authorities(const std::string& pem_file) {
    std::lock_guard<std::mutex> hold(g_authorities_lock);
    g_authorities_read = true;
    g_authorities = pem_file;
}

CURL* curl_transfer_new(char* error_buffer) {
    Share* s = share();
    CURL* curl = curl_easy_init();
    if (!curl) return nullptr;
    if (error_buffer) {
        error_buffer[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
    }
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string authorities = curl_trusted_authorities();
    if (!authorities.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // safe on worker threads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    if (s->handle) curl_easy_setopt(curl, CURLOPT_SHARE, s->handle);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // the cookie engine on, nothing read from disk
    return curl;
}

// Preparing, performing and reporting one request of an http object.
#include "objects/net/http_job.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <cstdio>
#include <mutex>
#include <new>

#include "host/layer/quorel_layer.h"
#include "platform/files/file_system.h"
#include "platform/system/athread.h"
#include "support/core/error_log.h"
#include "support/core/gc_containers.h"
#include "support/core/keep_alive_list.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

namespace {

std::atomic<HttpSystemSource> g_system_source{nullptr};

// The objects whose requests run on workers, kept reachable until the worker's last event is posted.
KeepAliveList g_running;
// The objects whose workers have not yet reported how their requests ended. An object leaves it
// just before that report is posted, so a request that its on_complete or on_error starts (the
// next step of a chain) finds the object free, however soon the script thread handles the event.
KeepAliveList g_performing;

void keep_running(object* obj) { g_running.add(obj); }
void forget_running(object* obj) { g_running.remove(obj); }

// The worker's request has ended: its object takes a new request from now on. Once per job.
void end_performing(HttpJob& job) {
    if (!job.performing) return;
    job.performing = false;
    g_performing.remove(&job.self->base);
}

std::string utf8(const string* s) { return s ? string_to_utf8(s) : std::string(); }

// Stores a new text in a member another thread may read. The old text is left to the collector, never
// given back to the pool, so a reader holding it keeps a valid text.
void publish(string** member, string* text) { __atomic_store_n(member, text, __ATOMIC_SEQ_CST); }

bool is_text_type(const std::string& type) {
    std::string low = type;
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return low.empty() || low.rfind("text/", 0) == 0 || low.rfind("application/json", 0) == 0;
}

int32_t clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

// Tells the object's scripts about a transfer's progress when the request is asynchronous, and stops
// an upload that the script asked to stop.
class ObjectProgress : public HttpProgressListener {
public:
    explicit ObjectProgress(const HttpJob& job) : job_(job) {}
    void on_progress(int64_t done, int64_t total) override {
        if (job_.async && job_.layer) job_.layer->post_progress(&job_.self->base, clamp32(done), clamp32(total));
    }
    bool keep_going() override {
        if (job_.kind != HttpJob::PUT_FILE || http_state(job_.self) != kHttpStopPending) return true;
        http_set_state(job_.self, kHttpStopped);
        return false;
    }

private:
    const HttpJob& job_;
};

// A failure: the state, the text logged at WARN when the request logs, and on_error when async.
void report_failure(HttpJob& job, int32_t state, const std::string& text, bool logged) {
    http_set_state(job.self, state);
    if (logged) log_printf(LOG_WARN, "%s", text.c_str());
    end_performing(job);
    if (job.async && job.layer) job.layer->post_error(&job.self->base, "%s", text.c_str());
}

// The failure a status means, or false when the status is a success for the job's kind.
bool status_failure(const HttpJob& job, int32_t status, int32_t* state, std::string* text) {
    bool fails = status >= 400 || (status == 304 && job.kind != HttpJob::GET_FILE);
    if (!fails) return false;
    if (status == 407) {
        *state = kHttpAuthenticationRequired;
        *text = "407: Proxy Authentication Required.";
    } else {
        *state = kHttpError;
        *text = std::to_string(status) + ": HTTP error.";
    }
    return true;
}

// Writes the body to the job's file, stamped with the server's time when it gave one.
bool write_local_file(const HttpJob& job, const HttpResponse& response) {
    if (job.local_file.empty()) return true;
    make_parent_directories(job.local_file);
    std::string native = wide_to_utf8_string(path_to_forward_slashes(job.local_file));
    FILE* f = std::fopen(native.c_str(), "wb");
    if (!f) return false;
    size_t written = std::fwrite(response.body.data(), 1, response.body.size(), f);
    bool closed = std::fclose(f) == 0;
    if (written != response.body.size() || !closed) return false;
    if (response.last_modified > 0) set_file_times(job.local_file, response.last_modified);
    return true;
}

struct WorkerStart {
    HttpJob job;
};

void run_on_worker(void* argument) {
    auto* start = static_cast<WorkerStart*>(argument);
    HttpJob& job = start->job;
    bool completed = http_job_run(job);
    end_performing(job);
    if (completed && job.layer) job.layer->post_complete(&job.self->base);
    // Posted events keep the object alive from here on.
    forget_running(&start->job.self->base);
    delete start;
}

}  // namespace

bool http_job_running(const http* self) { return self && g_performing.contains(&self->base); }

HttpSystemSource set_http_system_source(HttpSystemSource source) { return g_system_source.exchange(source); }

int32_t http_state(const http* self) { return __atomic_load_n(&self->state, __ATOMIC_SEQ_CST); }
void http_set_state(http* self, int32_t state) { __atomic_store_n(&self->state, state, __ATOMIC_SEQ_CST); }

HttpJob http_job_prepare(http* self, HttpJob::Kind kind) {
    assert(self);
    HttpJob job;
    job.kind = kind;
    job.self = self;
    job.layer = self->base.LAYER;
    job.async = self->async;
    HttpRequest& r = job.request;
    r.url = utf8(self->url);
    r.user = utf8(self->user);
    r.password = utf8(self->password);
    r.user_agent = utf8(self->useragent);
    r.headers = utf8(self->additional_headers);
    r.receive_timeout_ms = std::max(0, self->receive_timeout);
    if (HttpSystemSource source = g_system_source.load()) {
        if (SYSTEM* system = source()) {
            r.proxy.host = utf8(system->proxy);
            r.proxy.port = system->proxy_port;
            r.proxy.user = utf8(system->proxy_user);
            r.proxy.password = utf8(system->proxy_password);
        }
    }
    std::u16string file = self->filename ? string_to_wstring(self->filename) : std::u16string();
    switch (kind) {
    case HttpJob::GET:
    case HttpJob::GET_LENGTH: r.kind = HttpRequest::GET; break;
    case HttpJob::GET_FILE:
    case HttpJob::TEST_FILE:
        r.kind = HttpRequest::GET;
        job.local_file = file;
        r.if_modified_since = file_modification_time(file);
        break;
    case HttpJob::POST:
    case HttpJob::POST_FILE: {
        r.kind = kind == HttpJob::POST ? HttpRequest::FORM_POST : HttpRequest::MULTIPART;
        r.body = utf8(self->post_data);
        std::string more = utf8(self->additional_post_data);
        if (!more.empty()) r.body += (r.body.empty() ? "" : "&") + more;
        r.file_path = wide_to_utf8_string(path_to_forward_slashes(file));
        break;
    }
    case HttpJob::PUT_FILE:
        r.kind = HttpRequest::FILE_POST;
        job.local_file = file;
        r.file_path = wide_to_utf8_string(path_to_forward_slashes(file));
        break;
    }
    return job;
}

bool http_job_run(HttpJob& job) {
    assert(job.self);
    http* self = job.self;
    bool logs = job.kind == HttpJob::GET || job.kind == HttpJob::GET_FILE;
    if (job.kind == HttpJob::PUT_FILE && !path_is_regular_file(job.local_file)) {
        // Told to the scripts even for a synchronous request: nothing else would say why.
        http_set_state(self, kHttpError);
        end_performing(job);
        if (job.layer) job.layer->post_error(&self->base, "File doesn't exist");
        return false;
    }
    ObjectProgress progress(job);
    HttpResponse response;
    if (!http_perform(job.request, &response, &progress)) {
        report_failure(job, kHttpError, "HTTP error (" + response.error_text + ")", logs);
        return false;
    }
    if (job.kind == HttpJob::PUT_FILE || is_text_type(response.content_type))
        publish(&self->result, response.body.empty() ? nullptr : string_from_wstring(utf8_string_to_wide(response.body)));
    int32_t state = kHttpError;
    std::string text;
    if (status_failure(job, response.status, &state, &text)) {
        report_failure(job, state, text, logs);
        return false;
    }
    if (job.kind == HttpJob::GET_FILE && response.status != 304 && !write_local_file(job, response)) {
        report_failure(job, kHttpError, "Incomplete write.", true);
        return false;
    }
    if (job.kind == HttpJob::PUT_FILE)
        log_printf(LOG_INFO, "Upload speed %.3f bytes/sec during %.3f seconds", response.upload_speed,
                   response.total_seconds);
    if (job.kind == HttpJob::GET_LENGTH)
        job.length = response.content_length > 0 ? response.content_length : static_cast<int64_t>(response.body.size());
    http_set_state(self, kHttpComplete);
    return true;
}

bool http_job_start_worker(const HttpJob& job) {
    keep_running(&job.self->base);
    g_performing.add(&job.self->base);
    auto* start = new WorkerStart{job};
    start->job.performing = true;
    if (start_thread(run_on_worker, start, 0)) return true;
    end_performing(start->job);
    delete start;
    forget_running(&job.self->base);
    return false;
}

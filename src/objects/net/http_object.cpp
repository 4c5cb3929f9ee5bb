// The http natives: starting requests, the synchronous checks, and the extra headers and form data.
#include "objects/net/http_object.h"

#include "objects/core/object_exports.h"
#include "objects/net/http_job.h"
#include "platform/net/http_text.h"
#include "support/core/error_log.h"

namespace {

std::string utf8(const string* s) { return s ? string_to_utf8(s) : std::string(); }

// Replaces a member's text (script thread; the member is not in use by a worker).
void assign(string** member, const string* text) { aS__v__PPZ6stringPZ6string(member, text); }

// Appends UTF-8 text to a member.
void append(string** member, const std::string& text) {
    std::string whole = utf8(*member) + text;
    string_release(*member);
    *member = whole.empty() ? nullptr : string_from_std_string(whole);
}

// The common start of get, get_file, post, put_file and post_file: refused while a request runs;
// otherwise in progress, result cleared, and the job run now or on a worker.
bool start(http* self, HttpJob::Kind kind) {
    HttpJob job = http_job_prepare(self, kind);
    if (!job.async) {
        http_job_run(job);
        return true;
    }
    if (http_job_start_worker(job)) return true;
    log_printf(LOG_WARN, "http: no thread for the request.");
    http_set_state(self, kHttpError);
    return false;
}

// The in-progress test and the members the starting methods set, before the request is prepared. A
// worker that still runs (its state changed by stop) also refuses: one object never runs two requests.
bool begin(http* self, string* url) {
    if (!self || http_state(self) == kHttpInProgress || http_job_running(self)) return false;
    http_set_state(self, kHttpInProgress);
    assign(&self->url, url);
    string_release(self->result);
    self->result = nullptr;
    return true;
}

}  // namespace

extern "C" {

void C1__v__PZ4http(http* self) {
    if (!self) return;
    object_construct(&self->base);
    self->url = self->result = self->filename = self->useragent = self->user = self->password = nullptr;
    self->post_data = self->additional_headers = self->additional_post_data = nullptr;
    self->state = 0;
    self->receive_timeout = 0;
    self->async = false;
}

void D1__v__PZ4http(http*) {}

bool get__b__PZ4httpPZ6string(http* self, string* url) { return begin(self, url) && start(self, HttpJob::GET); }

bool get_file__b__PZ4httpPZ6stringPZ6string(http* self, string* url, string* file) {
    if (!begin(self, url)) return false;
    assign(&self->filename, file);
    return start(self, HttpJob::GET_FILE);
}

bool post__b__PZ4httpPZ6stringPZ6string(http* self, string* url, string* data) {
    if (!begin(self, url)) return false;
    assign(&self->post_data, data);
    return start(self, HttpJob::POST);
}

bool put_file__b__PZ4httpPZ6stringPZ6string(http* self, string* url, string* file) {
    if (!begin(self, url)) return false;
    assign(&self->filename, file);
    return start(self, HttpJob::PUT_FILE);
}

bool post_file__b__PZ4httpPZ6stringPZ6stringPZ6string(http* self, string* url, string* data, string* file) {
    if (!begin(self, url)) return false;
    assign(&self->post_data, data);
    assign(&self->filename, file);
    return start(self, HttpJob::POST_FILE);
}

// test_file and get_length run on the script thread whatever async says; they are refused while
// a worker of this object runs (it writes the same members).
bool test_file__b__PZ4httpPZ6stringPZ6string(http* self, string* url, string* file) {
    if (!begin(self, url)) return false;
    assign(&self->filename, file);
    HttpJob job = http_job_prepare(self, HttpJob::TEST_FILE);
    return http_job_run(job);
}

int32_t get_length__i__PZ4httpPZ6string(http* self, string* url) {
    if (!begin(self, url)) return -1;
    HttpJob job = http_job_prepare(self, HttpJob::GET_LENGTH);
    if (!http_job_run(job)) return -1;
    return job.length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(job.length);
}

bool stop__b__PZ4http(http* self) {
    if (self) http_set_state(self, kHttpStopPending);
    return true;
}

void add_additional_header__v__PZ4httpPZ6stringPZ6string(http* self, string* name, string* value) {
    if (!self) return;
    std::string n = utf8(name), v = utf8(value);
    if (!http_header_field_valid(n, v)) {
        // The value is not shown: it may be a credential.
        log_printf(LOG_WARN, "http: header '%s' refused, its name or value would not make one header line.",
                   http_form_encode(n).c_str());
        return;
    }
    append(&self->additional_headers, n + ": " + v + "\r\n");
}

void add_additional_post_data__v__PZ4httpPZ6stringPZ6string(http* self, string* name, string* value) {
    if (!self) return;
    std::string pair = http_form_encode(utf8(name)) + "=" + http_form_encode(utf8(value));
    append(&self->additional_post_data, (string_is_empty(self->additional_post_data) ? "" : "&") + pair);
}

void clear_additional_headers__v__PZ4http(http* self) {
    if (!self) return;
    string_release(self->additional_headers);
    self->additional_headers = nullptr;
}

void clear_additional_post_data__v__PZ4http(http* self) {
    if (!self) return;
    string_release(self->additional_post_data);
    self->additional_post_data = nullptr;
}

}  // extern "C"

// One request of an http object: prepared from the object's members on the script thread, then
// performed there or on a worker thread, and reported back into the object (state, result, events).
//
// Invariant: a job holds only copies of the object's texts (nothing collected), so a worker never
// reads the object's members; what it writes back is written atomically. While a job runs its
// object is in the running list (reachable for the collector).
#pragma once

#include <cstdint>
#include <string>

#include "objects/net/http_object.h"
#include "platform/net/http_client.h"

class Layer;

struct HttpJob {
    enum Kind { GET, GET_FILE, TEST_FILE, GET_LENGTH, POST, PUT_FILE, POST_FILE };
    Kind kind = GET;
    http* self = nullptr;
    Layer* layer = nullptr;  // where events go: the object's layer
    bool async = false;      // events are posted (the object's async when the request started)
    HttpRequest request;
    std::u16string local_file;  // get_file's target, put_file's source
    int64_t length = -1;        // get_length's answer
    bool performing = false;    // on a worker, until just before the event that tells how it ended
};

// A job of the kind for the object, its request filled from the members (url, useragent,
// credentials, headers, receive time-out, the SYSTEM object's proxy), the body and file of the kind,
// and, for get_file and test_file, the local file's time as the request's condition. Script thread.
HttpJob http_job_prepare(http* self, HttpJob::Kind kind);

// Performs the job on the calling thread and reports its end into the object: state, result, logged
// lines, and (when async) on_progress and on_error. True when it completed (state complete).
bool http_job_run(HttpJob& job);

// Puts the object in the running list and runs the job on a new worker thread, which posts
// on_complete when the job completed; false (the object left out of the list) when no thread could be
// made.
bool http_job_start_worker(const HttpJob& job);

// True while a worker of the object performs its request: from http_job_start_worker until just
// before the event that tells how it ended (on_complete or on_error) is posted, so that a handler of
// that event may start the next request.
bool http_job_running(const http* self);

// Reads and writes of the object's state from any thread.
int32_t http_state(const http* self);
void http_set_state(http* self, int32_t state);

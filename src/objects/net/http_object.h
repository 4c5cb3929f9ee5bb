// http: one HTTP request at a time, made on the script's thread (async false) or on a worker thread
// of its own (async true), reported through the object's members and, when async, the events
// on_progress, on_error and on_complete.
//
// Invariant: state is in_progress exactly while a request started by get, get_file, post, put_file or
// post_file runs; such an object is in the process-wide list of running requests, which keeps it
// reachable for the collector until its last event is posted. A worker never runs script code: it
// writes state and result (atomically, never giving back a string the script thread may be reading)
// and posts events to the object's layer, delivered on the script thread. An asynchronous request
// that completes posts exactly one on_complete; one that fails posts exactly one on_error.
#pragma once

#include <cstdint>

#include "objects/system/system_object.h"
#include "support/core/object.h"
#include "support/values/string_utils.h"

struct http {
    object base;
    string* url;
    string* result;    // the last response body when it was text; null otherwise
    string* filename;  // local file of get_file, test_file, put_file and post_file
    string* useragent;
    string* user;      // credentials used when the url carries none
    string* password;
    int32_t state;
    string* post_data;             // also named post_fields
    string* additional_headers;    // lines "Name: value\r\n"
    string* additional_post_data;  // encoded pairs joined by "&"
    int32_t receive_timeout;       // milliseconds; 0: 30 seconds
    bool async;                    // also named async_loading
};

// The values of state.
constexpr int32_t kHttpInProgress = 1;
constexpr int32_t kHttpComplete = 2;
constexpr int32_t kHttpAuthenticationRequired = 3;
constexpr int32_t kHttpError = 4;
constexpr int32_t kHttpStopPending = 5;
constexpr int32_t kHttpStopped = 6;

// Where requests find the SYSTEM object, whose proxy members they use; installed by the runtime.
// Without one requests use the environment's proxy settings only. Answers the source it replaces.
using HttpSystemSource = SYSTEM* (*)();
HttpSystemSource set_http_system_source(HttpSystemSource source);

extern "C" {
// Header, every member empty, state 0, async false.
void C1__v__PZ4http(http* self);
// Nothing to free: a running request keeps the object reachable by itself.
void D1__v__PZ4http(http* self);

// The five starting methods: false (and nothing changed) while a request of this object is in
// progress; otherwise state in_progress, url (and filename, post_data) set from the arguments, the
// request made now (async false) or on a worker thread (async true), and true.
bool get__b__PZ4httpPZ6string(http* self, string* url);
bool get_file__b__PZ4httpPZ6stringPZ6string(http* self, string* url, string* file);
bool post__b__PZ4httpPZ6stringPZ6string(http* self, string* url, string* data);
bool put_file__b__PZ4httpPZ6stringPZ6string(http* self, string* url, string* file);
bool post_file__b__PZ4httpPZ6stringPZ6stringPZ6string(http* self, string* url, string* data, string* file);
// Synchronous GET that only tells whether it succeeded (status below 400, not 304); logs nothing.
bool test_file__b__PZ4httpPZ6stringPZ6string(http* self, string* url, string* file);
// Synchronous GET answering the response's length (Content-Length, else the bytes received); -1
// when it fails.
int32_t get_length__i__PZ4httpPZ6string(http* self, string* url);
// state becomes stop_pending (a running put_file then ends with an error); true.
bool stop__b__PZ4http(http* self);
// Appends "name: value\r\n" to additional_headers; a name or value that would not make exactly one
// header line (a CR, LF, or a bad name) is refused with a warning.
void add_additional_header__v__PZ4httpPZ6stringPZ6string(http* self, string* name, string* value);
// Appends "&" (when not empty) and name=value, both form-encoded, to additional_post_data.
void add_additional_post_data__v__PZ4httpPZ6stringPZ6string(http* self, string* name, string* value);
void clear_additional_headers__v__PZ4http(http* self);
void clear_additional_post_data__v__PZ4http(http* self);
}

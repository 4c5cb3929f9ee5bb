// network: a TCP client. A script sets host and port, calls connect, sends text with send_string and
// receives what the peer sends as on_receive events; with async set, failures also arrive as on_error
// and the end of a connection as on_complete.
//
// Invariant: an object has at most one connection. While it has one, socket holds its descriptor and
// one receive thread reads it; that thread keeps the object reachable until it ends. A connection is
// only ever released by shutting the socket down, joining its thread and then closing the descriptor
// (disconnect, a second connect, the destructor), so no thread reads a descriptor number the process
// has reused. Events are posted to the object's layer and delivered on the script thread.
#pragma once

#include <cstdint>

#include "support/core/object.h"
#include "support/values/string_utils.h"

struct network {
    object base;
    int32_t state;     // 0 never connected, connected, disconnected
    string* host;      // dotted IPv4 address
    int32_t port;      // low 16 bits used
    uint32_t timeout;  // kept for scripts; not read
    bool async;
    uint64_t socket;  // kNetworkNoSocket when there is none
};

constexpr int32_t kNetworkConnected = 1;
constexpr int32_t kNetworkDisconnected = 2;
// The value of socket without a connection, as scripts read it.
constexpr uint64_t kNetworkNoSocket = 0xFFFFFFFFu;

extern "C" {
// Header, state 0, no host, port and timeout 0, async false, no socket.
void C1__v__PZ7network(network* self);
// Releases the connection the object still has.
void D1__v__PZ7network(network* self);
// Closes a connection the object already has, then connects to host:port; on success state
// connected and a receive thread started. A failure is logged, posted as on_error when async, and
// leaves state disconnected.
void connect__v__PZ7network(network* self);
// Releases the connection (its receive thread ends, with on_error and on_complete when async) and
// sets state disconnected.
void disconnect__v__PZ7network(network* self);
// Sends the text as UTF-8, all of it; not connected or a failed send: logged and, when async, posted
// as on_error. Always answers null.
string* send_string__PZ6string__PZ7networkPZ6string(network* self, string* text);
}

// The number of objects whose receive thread is running (for tests and shutdown checks).
size_t network_receive_threads_running();

// Plain IPv4 TCP client sockets: connect to a dotted address, send everything, receive, shut down
// and close.
//
// Invariant: a socket is a descriptor this module opened and has not closed; callers close each one
// exactly once, and never while another thread may still receive from it (shut it down, let the
// reader finish, then close), so a reader can never meet a descriptor number reused by another file.
// Errors are reported as the system's error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The step at which opening a connection stopped.
enum class TcpOpenStep { connected, socket_failed, connect_failed };

// Opens a stream socket and connects it to host (a dotted IPv4 address only, no name lookup: a name
// or an empty text cannot be reached) at port. On success *socket is the new descriptor; on failure
// *error holds the error number and nothing is left open.
TcpOpenStep tcp_open_ipv4(const std::string& host, uint16_t port, int* socket, int* error);

// Sends all size bytes, retrying short sends and interrupted calls; never raises SIGPIPE. False with
// *error set when the socket fails before everything went out.
bool tcp_send_all(int socket, const char* data, size_t size, int* error);

// Receives up to capacity bytes: the count (> 0), 0 when the peer closed, -1 with *error set on a
// failure. Interrupted calls are retried.
long tcp_receive(int socket, char* buffer, size_t capacity, int* error);

// Ends both directions: a receive blocked on the socket in another thread returns.
void tcp_shutdown(int socket);

// Releases the descriptor.
void tcp_close(int socket);

// The error number a receive reports when its socket was shut down by its owner.
int tcp_aborted_error();

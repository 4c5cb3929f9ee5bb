// The network natives and the receive thread of each connection.
#include "objects/net/network_object.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "platform/net/tcp_socket.h"
#include "platform/system/athread.h"
#include "support/core/error_log.h"
#include "support/core/keep_alive_list.h"

namespace {

constexpr size_t kReceiveChunk = 2048;

// The objects whose receive thread runs: a connected object stays alive while its thread may still
// post for it.
KeepAliveList g_running;

void keep_running(object* obj) { g_running.add(obj); }
void forget_running(object* obj) { g_running.remove(obj); }

// The owner's layer while it is live; events for an object outside any live layer go nowhere.
Layer* layer_of(const network* self) {
    Layer* layer = self->base.LAYER;
    return layer && layer_is_live(layer) ? layer : nullptr;
}

bool is_async(const network* self) { return __atomic_load_n(&self->async, __ATOMIC_RELAXED); }

// One connection's reader. The descriptor belongs to the object; the reader only receives from it
// and is joined before the descriptor is closed.
class Receiver : public AThread {
public:
    Receiver(network* owner, int socket) : AThread("network"), owner_(owner), socket_(socket) {}
    ~Receiver() override { stop(); }

    // Marks the end as the owner's doing, wakes the blocked receive and waits for the thread.
    void finish() {
        closing_.store(true);
        tcp_shutdown(socket_);
        stop();
    }

protected:
    int run() override {
        network* owner = owner_;
        char buffer[kReceiveChunk + 1];
        for (;;) {
            int error = 0;
            long n = tcp_receive(socket_, buffer, kReceiveChunk, &error);
            // A receive ended by the owner's shutdown counts as a failed receive, whatever it returned.
            if (closing_.load() && n <= 0) {
                n = -1;
                error = tcp_aborted_error();
            }
            if (n == 0) {
                log_printf(LOG_INFO, "Client: Connection Closed.");
                break;
            }
            if (n < 0) {
                log_printf(LOG_ERROR, "recv failed, wsaerr=%d", error);
                if (!is_async(owner)) {
                    forget_running(&owner->base);
                    return 0;
                }
                if (Layer* layer = layer_of(owner)) layer->post_error(&owner->base, "recv failed, wsaerr=%d", error);
                break;
            }
            buffer[n] = '\0';
            // Text up to the first NUL: a NUL in the data cuts that piece.
            if (Layer* layer = layer_of(owner)) layer->post_receive(&owner->base, std::string(buffer, std::strlen(buffer)));
        }
        if (is_async(owner))
            if (Layer* layer = layer_of(owner)) layer->post_complete(&owner->base);
        forget_running(&owner->base);
        return 0;
    }

private:
    network* owner_;
    int socket_;
    std::atomic<bool> closing_{false};
};

// The readers of the connected objects (script thread only).
std::map<const network*, std::unique_ptr<Receiver>>& receivers() {
    static auto* all = new std::map<const network*, std::unique_ptr<Receiver>>();
    return *all;
}

bool has_socket(const network* self) { return self->socket != kNetworkNoSocket; }

// Shuts the socket down, joins its reader and only then closes the descriptor.
void release_connection(network* self) {
    auto& all = receivers();
    auto it = all.find(self);
    if (it != all.end()) {
        std::unique_ptr<Receiver> reader = std::move(it->second);
        all.erase(it);
        reader->finish();
    }
    if (has_socket(self)) {
        tcp_close(static_cast<int>(self->socket));
        self->socket = kNetworkNoSocket;
    }
}

// Logs a failure at ERROR and, when async, posts the same text as on_error.
void report(network* self, const char* format, int error) {
    log_printf(LOG_ERROR, format, error);
    if (is_async(self))
        if (Layer* layer = layer_of(self)) layer->post_error(&self->base, format, error);
}

}  // namespace

extern "C" {

void C1__v__PZ7network(network* self) {
    if (!self) return;
    object_construct(&self->base);
    self->state = 0;
    self->host = nullptr;
    self->port = 0;
    self->timeout = 0;
    self->async = false;
    self->socket = kNetworkNoSocket;
}

void D1__v__PZ7network(network* self) {
    if (self) release_connection(self);
}

void connect__v__PZ7network(network* self) {
    if (!self) return;
    release_connection(self);
    std::string host = self->host ? string_to_utf8(self->host) : std::string();
    int fd = -1, error = 0;
    switch (tcp_open_ipv4(host, static_cast<uint16_t>(self->port & 0xFFFF), &fd, &error)) {
    case TcpOpenStep::socket_failed:
        report(self, "socket() failed, waserr=%d", error);
        self->state = kNetworkDisconnected;
        return;
    case TcpOpenStep::connect_failed:
        report(self, "connect() failed, waserr=%d", error);
        self->state = kNetworkDisconnected;
        return;
    case TcpOpenStep::connected:
        break;
    }
    assert(fd >= 0);
    self->socket = static_cast<uint64_t>(fd);
    self->state = kNetworkConnected;
    auto reader = std::make_unique<Receiver>(self, fd);
    keep_running(&self->base);
    if (!reader->start()) {
        forget_running(&self->base);
        log_printf(LOG_ERROR, "network: no thread for the connection.");
        tcp_close(fd);
        self->socket = kNetworkNoSocket;
        self->state = kNetworkDisconnected;
        return;
    }
    receivers()[self] = std::move(reader);
}

void disconnect__v__PZ7network(network* self) {
    if (!self) return;
    release_connection(self);
    self->state = kNetworkDisconnected;
}

string* send_string__PZ6string__PZ7networkPZ6string(network* self, string* text) {
    if (!self) return nullptr;
    std::string bytes = text ? string_to_utf8(text) : std::string();
    // The payload may carry credentials: only its size is logged.
    log_printf(LOG_INFO, "Sending: %zu bytes", bytes.size());
    if (self->state != kNetworkConnected || !has_socket(self)) {
        if (is_async(self))
            if (Layer* layer = layer_of(self)) layer->post_error(&self->base, "The network object isn't connected");
        return nullptr;
    }
    int error = 0;
    if (!tcp_send_all(static_cast<int>(self->socket), bytes.data(), bytes.size(), &error)) {
        log_printf(LOG_ERROR, "send() failed, waserr=%d", error);
        if (is_async(self))
            if (Layer* layer = layer_of(self)) layer->post_error(&self->base, "send() failed, wsaerr=%d", error);
    }
    return nullptr;
}

}  // extern "C"

size_t network_receive_threads_running() { return g_running.size(); }

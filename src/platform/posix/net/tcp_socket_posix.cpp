// TCP client sockets over the POSIX socket calls.
#include "platform/net/tcp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// On every failure *socket_out stays -1 and *error holds an errno value; after success the caller
// owns the descriptor.
TcpOpenStep tcp_open_ipv4(const std::string& host, uint16_t port, int* socket_out, int* error) {
    *socket_out = -1;
    *error = 0;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        *error = errno;
        return TcpOpenStep::socket_failed;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        // Not a dotted address: nothing to connect to.
        ::close(fd);
        *error = EADDRNOTAVAIL;
        return TcpOpenStep::connect_failed;
    }
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    // errno is copied before close, which could overwrite it.
    if (result != 0) {
        *error = errno;
        ::close(fd);
        return TcpOpenStep::connect_failed;
    }
    *socket_out = fd;
    return TcpOpenStep::connected;
}

// The kernel may take only part of the data, so each pass continues at the first unsent byte: if
// 600 of 1000 are taken, the next call offers 400. After a failure part of the data may already be
// sent.
bool tcp_send_all(int socket, const char* data, size_t size, int* error) {
    size_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL makes a closed connection an EPIPE error instead of a SIGPIPE that would
        // end the process.
        ssize_t n = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Zero means the peer has finished sending; *error is written only when -1 is returned.
long tcp_receive(int socket, char* buffer, size_t capacity, int* error) {
    for (;;) {
        ssize_t n = ::recv(socket, buffer, capacity, 0);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        *error = errno;
        return -1;
    }
}

void tcp_shutdown(int socket) { ::shutdown(socket, SHUT_RDWR); }

void tcp_close(int socket) { ::close(socket); }

int tcp_aborted_error() { return ECONNABORTED; }

// RawSlot: a datagram socket bound in the mailslot folder by a test itself, standing for a debugging
// tool, a reader of raw records, a receiver that never reads, or a process that was killed.
#pragma once

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "helpers/ipc_test_support.h"
#include "platform/ipc/ipc_record.h"

class RawSlot {
public:
    explicit RawSlot(const std::string& path) : path_(path) {
        fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawSlot() {
        if (fd_ >= 0) close(fd_);
        if (!path_.empty()) unlink(path_.c_str());
    }
    RawSlot(const RawSlot&) = delete;
    RawSlot& operator=(const RawSlot&) = delete;

    bool bound() const { return bound_; }
    // One record, or an empty message when none arrives within the wait.
    MailslotMessage read_record(std::string* receiver = nullptr) {
        MailslotRecord record{};
        timeval wait{kIpcWaitMs / 1000, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        MailslotMessage message;
        ssize_t got = recv(fd_, record.data(), record.size(), 0);
        if (got > 0) parse_mailslot_record(record.data(), static_cast<size_t>(got), message);
        if (receiver) *receiver = reinterpret_cast<const char*>(record.data() + kMailslotReceiverOffset);
        return message;
    }
    // Closes the socket but leaves its file, as a killed process does.
    void abandon() {
        close(fd_);
        fd_ = -1;
        path_.clear();
    }

private:
    std::string path_;
    int fd_ = -1;
    bool bound_ = false;
};

#include "platform/posix/ipc/mailslot_senders.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/ipc/mailslot_folder.h"
#include "support/core/error_log.h"

namespace {

// How long a write may wait for room in a receiver's queue before its text is dropped.
constexpr int kSendTimeoutMs = 2000;

// Nobody is bound at the path: the socket file is gone, or its owner ended and left it behind.
bool receiver_is_gone(int error) { return error == ECONNREFUSED || error == ENOENT; }

// The receiver's queue had no room within the wait (or at once, for a write that does not wait).
bool receiver_is_full(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

MailslotSenders::Link::~Link() {
    if (fd >= 0) close(fd);
}

IpcSendResult MailslotSenders::write(const std::string& path, const MailslotRecord& record) {
    sockaddr_un address;
    if (!make_mailslot_address(path, address)) return IpcSendResult::refused;
    std::shared_ptr<Link> link = link_to(path);
    if (!link) return IpcSendResult::refused;
    bool wait;
    {
        std::lock_guard<std::mutex> hold(lock_);
        wait = !link->full;
    }
    ssize_t written;
    do {
        written = sendto(link->fd, record.data(), record.size(), MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT),
                         reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (written < 0 && errno == EINTR);
    int error = errno;
    if (written >= 0) {
        note_room(path, *link);
        return static_cast<size_t>(written) == record.size() ? IpcSendResult::delivered : IpcSendResult::failed;
    }
    if (receiver_is_full(error)) {
        note_full(path, *link);
        return IpcSendResult::busy;
    }
    if (receiver_is_gone(error)) forget(path);
    if (error == ECONNREFUSED) remove_stale_mailslot(path);
    errno = error;
    log_last_error(LOG_ERROR, "sendto");
    return receiver_is_gone(error) ? IpcSendResult::gone : IpcSendResult::failed;
}

std::shared_ptr<MailslotSenders::Link> MailslotSenders::link_to(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    if (auto found = links_.find(path); found != links_.end()) return found->second;
    auto link = std::make_shared<Link>();
    link->fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (link->fd < 0) {
        log_last_error(LOG_ERROR, "socket");
        return nullptr;
    }
    timeval timeout{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
    setsockopt(link->fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    link->made = made_++;
    if (links_.size() >= kMaxLinks) {
        // A write still using the oldest link keeps its socket until it ends.
        auto oldest = std::min_element(links_.begin(), links_.end(),
                                       [](const auto& a, const auto& b) { return a.second->made < b.second->made; });
        links_.erase(oldest);
    }
    links_.emplace(path, link);
    return link;
}

void MailslotSenders::note_full(const std::string& path, Link& link) {
    bool first;
    {
        std::lock_guard<std::mutex> hold(lock_);
        first = !link.full;
        link.full = true;
        ++link.dropped;
    }
    if (first)
        log_printf(LOG_WARN,
                   "Dropped a text to [%s], its queue stayed full for %d ms; texts to it are dropped at once until "
                   "it reads again",
                   path.c_str(), kSendTimeoutMs);
}

void MailslotSenders::note_room(const std::string& path, Link& link) {
    size_t dropped;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!link.full) return;
        dropped = link.dropped;
        link.full = false;
        link.dropped = 0;
    }
    log_printf(LOG_WARN, "[%s] reads again; %zu texts to it were dropped while its queue was full", path.c_str(),
               dropped);
}

void MailslotSenders::forget(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    links_.erase(path);
}

#include "platform/posix/ipc/ipc_delegate_mailslots.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/posix/ipc/ipc_mailslot_server.h"
#include "platform/posix/ipc/mailslot_folder.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

std::atomic<int> g_instance_counter{0};

// How long a send may wait for room in a peer's queue before its text is dropped.
constexpr int kSendTimeoutMs = 2000;

// Nobody is bound at the path: the socket file is gone, or its owner ended and left it behind.
bool receiver_is_gone(int error) { return error == ECONNREFUSED || error == ENOENT; }

// The receiver's queue had no room within the wait (or at once, for a send that does not wait).
bool receiver_is_full(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

std::unique_ptr<Ipc::IpcDelegate> make_ipc_delegate(Ipc& owner) { return std::make_unique<IpcDelegateMailslots>(owner); }

IpcDelegateMailslots::IpcDelegateMailslots(Ipc& owner) : folder_(mailslot_folder()) {
    list_mailslots(folder_);
    short_name_ = std::u16string(kMailslotBrand) + u"_p" + utf8_string_to_wide(std::to_string(getpid())) + u"_i" +
                  utf8_string_to_wide(std::to_string(g_instance_counter.fetch_add(1)));
    full_path_ = full_path(short_name_);
    server_ = std::make_unique<IpcMailslotServer>(owner, wide_to_utf8_string(full_path_));
    send_socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (send_socket_ < 0) {
        log_last_error(LOG_ERROR, "socket");
        return;
    }
    timeval timeout{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
    setsockopt(send_socket_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

IpcDelegateMailslots::~IpcDelegateMailslots() {
    server_.reset();
    if (send_socket_ >= 0) close(send_socket_);
}

bool IpcDelegateMailslots::start() {
    if (folder_.empty() || !server_->open()) return false;
    return server_->start();
}

std::vector<std::u16string> IpcDelegateMailslots::peers() {
    std::vector<std::u16string> result;
    for (auto& name : list_mailslots(folder_))
        if (name != short_name_ && is_mailslot_short_name(name)) result.push_back(name);
    return result;
}

bool IpcDelegateMailslots::broadcast(const std::string& text, int flag) {
    size_t attempts = 0;
    size_t successes = 0;
    for (auto& peer : peers()) {
        ++attempts;
        if (send(peer, text, flag) == IpcSendResult::delivered) ++successes;
    }
    return attempts == successes;
}

std::u16string IpcDelegateMailslots::full_path(const std::u16string& short_name) const {
    return utf8_string_to_wide(folder_) + u"/" + short_name;
}

IpcSendResult IpcDelegateMailslots::send(const std::u16string& target, const std::string& text, int flag) {
    bool to_debugger = target == kDebuggerTarget;
    if (to_debugger && !debugging_slot_present()) return IpcSendResult::delivered;
    std::string target_utf8 = wide_to_utf8_string(target);
    if (text.size() > kMailslotBufferSize) {
        log_printf(LOG_WARN, "Attempting to send a string [%s] to [%s], it is larger than BUFFER_SIZE", text.c_str(),
                   target_utf8.c_str());
        return IpcSendResult::refused;
    }
    if (folder_.empty()) return IpcSendResult::refused;
    if (!to_debugger && !is_mailslot_short_name(target)) {
        log_printf(LOG_WARN, "Refusing to send to [%s], it is not a mailslot name", target_utf8.c_str());
        return IpcSendResult::refused;
    }
    std::string receiver = wide_to_utf8_string(full_path(target));
    MailslotRecord record;
    if (!build_mailslot_record(record, flag, wide_to_utf8_string(full_path_), receiver, text))
        return IpcSendResult::refused;
    if (debugging_slot_present()) write_record(folder_ + "/" + kDebuggingSlotName, record);
    if (to_debugger) return IpcSendResult::delivered;
    return write_record(receiver, record);
}

IpcSendResult IpcDelegateMailslots::write_record(const std::string& path, const MailslotRecord& record) {
    sockaddr_un address;
    if (send_socket_ < 0 || !make_mailslot_address(path, address)) return IpcSendResult::refused;
    // A receiver already found full is not waited for again until it has room: one stalled reader
    // must not hold up every later send of this process, to it and to everyone else.
    int flags = MSG_NOSIGNAL | (known_full(path) ? MSG_DONTWAIT : 0);
    ssize_t written;
    do {
        written = sendto(send_socket_, record.data(), record.size(), flags, reinterpret_cast<const sockaddr*>(&address),
                         sizeof address);
    } while (written < 0 && errno == EINTR);
    int error = errno;
    if (written >= 0) {
        note_room(path);
        return static_cast<size_t>(written) == record.size() ? IpcSendResult::delivered : IpcSendResult::failed;
    }
    if (receiver_is_full(error)) {
        note_full(path);
        return IpcSendResult::busy;
    }
    forget_full(path);
    if (error == ECONNREFUSED) remove_stale_mailslot(path);
    errno = error;
    log_last_error(LOG_ERROR, "sendto");
    return receiver_is_gone(error) ? IpcSendResult::gone : IpcSendResult::failed;
}

bool IpcDelegateMailslots::known_full(const std::string& path) {
    std::lock_guard<std::mutex> hold(full_lock_);
    return full_.count(path) != 0;
}

void IpcDelegateMailslots::note_full(const std::string& path) {
    bool first;
    {
        std::lock_guard<std::mutex> hold(full_lock_);
        auto [entry, added] = full_.try_emplace(path, 0);
        ++entry->second;
        first = added;
    }
    if (first)
        log_printf(LOG_WARN,
                   "Dropped a text to [%s], its queue stayed full for %d ms; texts to it are dropped at once until "
                   "it reads again",
                   path.c_str(), kSendTimeoutMs);
}

void IpcDelegateMailslots::note_room(const std::string& path) {
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> hold(full_lock_);
        auto found = full_.find(path);
        if (found == full_.end()) return;
        dropped = found->second;
        full_.erase(found);
    }
    log_printf(LOG_WARN, "[%s] reads again; %zu texts to it were dropped while its queue was full", path.c_str(),
               dropped);
}

void IpcDelegateMailslots::forget_full(const std::string& path) {
    std::lock_guard<std::mutex> hold(full_lock_);
    full_.erase(path);
}

#include "platform/posix/ipc/ipc_mailslot_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/ipc/ipc.h"
#include "platform/ipc/ipc_record.h"
#include "platform/posix/ipc/mailslot_folder.h"
#include "support/core/error_log.h"

namespace {

// Room for the sender's credentials and for descriptors a hostile sender might attach (closed at once).
constexpr size_t kControlSize = CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(sizeof(int) * 32);

}  // namespace

IpcMailslotServer::IpcMailslotServer(Ipc& owner, std::string path)
    : AThread("IpcMailslotServer"), owner_(owner), path_(std::move(path)), buffer_(kMailslotRecordSize) {}

IpcMailslotServer::~IpcMailslotServer() {
    stop();
    close_slot();
}

bool IpcMailslotServer::open() {
    if (socket_ >= 0) return true;
    sockaddr_un address;
    if (!make_mailslot_address(path_, address)) return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        log_last_error(LOG_ERROR, "socket");
        return false;
    }
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    // The socket file takes the socket's own mode less the creation mask when it is bound, so a
    // private mode here makes it private from the first moment, whatever mask the process has then
    // (the mask is the whole process's and may change under other threads).
    if (fchmod(fd, 0600) != 0) {
        log_last_error(LOG_ERROR, "fchmod");
        close(fd);
        return false;
    }
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (bound != 0 && errno == EADDRINUSE && !mailslot_is_live(path_)) {
        remove_stale_mailslot(path_);
        bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    struct stat info;
    if (bound != 0 || lstat(path_.c_str(), &info) != 0) {
        log_last_error(LOG_ERROR, "bind");
        close(fd);
        return false;
    }
    socket_ = fd;
    bound_device_ = info.st_dev;
    bound_inode_ = info.st_ino;
    return true;
}

void IpcMailslotServer::close_slot() {
    if (socket_ < 0) return;
    struct stat info;
    if (lstat(path_.c_str(), &info) == 0 && info.st_dev == bound_device_ && info.st_ino == bound_inode_)
        unlink(path_.c_str());
    close(socket_);
    socket_ = -1;
}

int IpcMailslotServer::run() {
    if (socket_ < 0) return 0;
    while (!should_stop(0)) {
        pollfd waits[2] = {{socket_, POLLIN, 0}, {stop_event_fd(), POLLIN, 0}};
        int ready = poll(waits, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            log_last_error(LOG_ERROR, "poll");
            break;
        }
        if (waits[1].revents & POLLIN) continue;  // the loop test consumes the stop request
        if (waits[0].revents & POLLIN) {
            receive_one();
        } else if (waits[0].revents & (POLLERR | POLLNVAL)) {
            log_printf(LOG_ERROR, "Readfile unsuccessfull");
            break;
        }
    }
    return 0;
}

void IpcMailslotServer::receive_one() {
    alignas(cmsghdr) char control[kControlSize];
    iovec part{buffer_.data(), buffer_.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t size = recvmsg(socket_, &message, MSG_TRUNC | MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (size <= 0) {
        log_printf(LOG_ERROR, "Readfile unsuccessfull");
        return;
    }
    bool same_user = false;
    for (cmsghdr* part_header = CMSG_FIRSTHDR(&message); part_header; part_header = CMSG_NXTHDR(&message, part_header)) {
        if (part_header->cmsg_level != SOL_SOCKET) continue;
        if (part_header->cmsg_type == SCM_CREDENTIALS && part_header->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred credentials;
            std::memcpy(&credentials, CMSG_DATA(part_header), sizeof credentials);
            same_user = credentials.uid == geteuid();
        } else if (part_header->cmsg_type == SCM_RIGHTS) {
            size_t count = (part_header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int passed;
                std::memcpy(&passed, CMSG_DATA(part_header) + i * sizeof(int), sizeof passed);
                close(passed);
            }
        }
    }
    if (!same_user) return;
    MailslotMessage accepted;
    if (!parse_mailslot_record(buffer_.data(), static_cast<size_t>(size), accepted)) return;
    owner_.dispatch(accepted.text, accepted.out_of_band ? 1 : 0);
}

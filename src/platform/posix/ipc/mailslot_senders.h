// MailslotSenders: the sending side of one transport, one datagram socket per receiver it writes to.
//
// A record a receiver has not read yet counts against the buffer of the socket that sent it until it
// is read. Through one shared socket, a receiver that stops reading would soon hold the whole buffer
// and every later send, to any receiver, would wait and fail; with a socket per receiver it holds up
// only the texts to itself.
//
// A write waits at most 2 s for room, then drops the text with a warning. A receiver found full that
// way is remembered: later texts to it are tried once without waiting (and dropped while it stays
// full) until one gets through, which is logged with the number dropped. Only a socket nobody is
// bound to (missing, or left by an ended owner, whose file is then removed) makes a write report the
// receiver gone; its link is closed then. At most kMaxLinks links are kept; the oldest path's goes
// first.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ipc/ipc.h"
#include "platform/ipc/ipc_record.h"

class MailslotSenders {
public:
    static constexpr size_t kMaxLinks = 64;

    // Writes the record to the socket at path and tells how that ended (failures are logged).
    IpcSendResult write(const std::string& path, const MailslotRecord& record);

private:
    // The socket towards one receiver, closed when the last write using it has ended.
    struct Link {
        int fd = -1;
        bool full = false;   // the last write found the receiver's queue full
        size_t dropped = 0;  // texts dropped since it was found full
        size_t made = 0;     // creation order, to find the oldest link
        ~Link();
    };

    std::shared_ptr<Link> link_to(const std::string& path);
    void note_full(const std::string& path, Link& link);
    void note_room(const std::string& path, Link& link);
    void forget(const std::string& path);

    // Writes run on any thread (the script's, the reader's answering a query, a logging one).
    std::mutex lock_;
    std::map<std::string, std::shared_ptr<Link>> links_;
    size_t made_ = 0;
};

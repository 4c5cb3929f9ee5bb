// IpcDelegateMailslots: the mailslot transport of one Ipc, over local datagram sockets in the user's
// mailslot folder.
//
// The short name is "moorquill_p<pid>_i<n>", n taken from a process-wide counter, so no two
// transports of the machine share a name. Sending writes one 8724-byte record with one system call;
// every record also goes first to the user's debugging slot when one is present. Only names of the
// strict short-name form (and the debugging pseudo-target) are ever turned into a path.
//
// Records go out through MailslotSenders, which tells a receiver that is gone from one that is only
// slow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ipc/ipc.h"
#include "platform/ipc/ipc_record.h"
#include "platform/posix/ipc/mailslot_senders.h"

class IpcMailslotServer;

class IpcDelegateMailslots : public Ipc::IpcDelegate {
public:
    // Refreshes the debugging-slot flag, names the mailslot, creates (but does not start) the reader.
    explicit IpcDelegateMailslots(Ipc& owner);
    // Stops the reader thread and removes the own mailslot.
    ~IpcDelegateMailslots() override;

    bool start() override;
    std::vector<std::u16string> peers() override;
    bool broadcast(const std::string& text, int flag) override;
    const std::u16string& own_name() const override { return short_name_; }
    // Refuses texts over 8192 bytes (warning, nothing written) and malformed targets. Sending to the
    // debugging pseudo-target writes only the debugging copy and is true even without a debugging slot.
    IpcSendResult send(const std::u16string& target, const std::string& text, int flag) override;

    // The mailslot path of a short name in the user's folder (UTF-16).
    std::u16string full_path(const std::u16string& short_name) const;
    // Writes the record to the socket at path and tells how that ended (failures are logged). A
    // socket whose owner has gone is removed.
    IpcSendResult write_record(const std::string& path, const MailslotRecord& record);

private:
    std::string folder_;  // "" when the user's folder is unusable: then nothing is sent or listed
    std::u16string short_name_;
    std::u16string full_path_;
    std::unique_ptr<IpcMailslotServer> server_;
    MailslotSenders senders_;
};

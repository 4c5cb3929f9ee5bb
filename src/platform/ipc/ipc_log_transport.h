// The transport of the error log's IPC sink: an Ipc of its own that only sends.
//
// Its Ipc is never started, so it owns no mailslot and no peer sees it; every line the sink gives it
// goes to the user's debugging slot when one is present and nowhere otherwise.
#pragma once

#include <memory>

#include "platform/ipc/ipc.h"
#include "support/core/error_log.h"

class IpcLogTransport : public LogTransport {
public:
    IpcLogTransport() = default;
    bool send(const std::u16string& target, const std::string& utf8, int flag) override;

private:
    Ipc ipc_;
};

// The transport start-up hands to IPCOutputLogSink.
std::shared_ptr<LogTransport> make_ipc_log_transport();

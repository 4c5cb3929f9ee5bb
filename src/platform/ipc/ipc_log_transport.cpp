#include "platform/ipc/ipc_log_transport.h"

bool IpcLogTransport::send(const std::u16string& target, const std::string& utf8, int flag) {
    return ipc_.send(target, utf8, flag);
}

std::shared_ptr<LogTransport> make_ipc_log_transport() { return std::make_shared<IpcLogTransport>(); }

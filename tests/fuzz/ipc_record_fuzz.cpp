// Fuzz target: one received datagram through the mailslot record parser and, when accepted, its
// text through the service protocol's field splitting and number reading. Nothing may read outside
// the input, crash or hang.
#include <cstddef>
#include <cstdint>

#include "platform/ipc/ipc_record.h"
#include "platform/ipc/service_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MailslotMessage message;
    if (!parse_mailslot_record(data, size, message)) {
        // Short inputs are most of what the fuzzer makes: also try them as a record's payload.
        MailslotRecord record;
        std::string_view payload(reinterpret_cast<const char*>(data), size);
        if (!build_mailslot_record(record, size % 2, "fuzz", "fuzz", payload)) return 0;
        if (!parse_mailslot_record(record.data(), record.size(), message)) return 0;
    }
    for (auto& field : split_tokens(message.text, ":", 0)) {
        for (auto& part : split_tokens(field, ";", 0)) {
            parse_stamp(part);
            for (auto& name : split_tokens(part, ",", 0)) is_service_name(name);
        }
    }
    return 0;
}

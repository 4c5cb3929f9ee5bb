#include "platform/ipc/ipc_record.h"

#include <cstring>

namespace {

void put_u32(MailslotRecord& record, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t get_u32(const uint8_t* data, size_t offset) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(data[offset + i]) << (8 * i);
    return value;
}

}  // namespace

bool build_mailslot_record(MailslotRecord& record, int flag, std::string_view sender, std::string_view receiver,
                           std::string_view payload) {
    record.fill(0);
    if (payload.size() > kMailslotBufferSize) return false;
    if (sender.size() >= kMailslotPathFieldSize || receiver.size() >= kMailslotPathFieldSize) return false;
    put_u32(record, 0, kMailslotMagic);
    record[kMailslotFlagOffset] = flag != 0 ? 1 : 0;
    put_u32(record, kMailslotLengthOffset, static_cast<uint32_t>(payload.size()));
    std::memcpy(record.data() + kMailslotSenderOffset, sender.data(), sender.size());
    std::memcpy(record.data() + kMailslotReceiverOffset, receiver.data(), receiver.size());
    std::memcpy(record.data() + kMailslotPayloadOffset, payload.data(), payload.size());
    return true;
}

bool parse_mailslot_record(const uint8_t* data, size_t size, MailslotMessage& message) {
    if (!data || size != kMailslotRecordSize) return false;
    if (get_u32(data, 0) != kMailslotMagic) return false;
    uint32_t length = get_u32(data, kMailslotLengthOffset);
    if (length == 0 || length > kMailslotBufferSize) return false;
    message.out_of_band = data[kMailslotFlagOffset] != 0;
    message.text.assign(reinterpret_cast<const char*>(data + kMailslotPayloadOffset), length);
    return true;
}

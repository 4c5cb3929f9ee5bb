// The mailslot record: the fixed-size unit that carries one text between processes.
//
// Layout (8724 bytes, little-endian): magic 0xDEADBEEF (4), channel flag (1: 0 in-band, any other
// value out-of-band), 3 zero bytes, payload length (4, at most 8192), sender path (260, UTF-8,
// zero-padded), receiver path (260), payload (8192, no terminator, zero-padded). Every byte not
// covered by a field's content is 0. Readers use only the magic, the flag, the length and the payload;
// the two paths are for debugging tools.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t kMailslotMagic = 0xDEADBEEFu;
constexpr size_t kMailslotRecordSize = 8724;
constexpr size_t kMailslotPathFieldSize = 260;
// The largest payload (BUFFER_SIZE): longer texts are refused, never split.
constexpr size_t kMailslotBufferSize = 8192;

constexpr size_t kMailslotFlagOffset = 4;
constexpr size_t kMailslotLengthOffset = 8;
constexpr size_t kMailslotSenderOffset = 12;
constexpr size_t kMailslotReceiverOffset = kMailslotSenderOffset + kMailslotPathFieldSize;
constexpr size_t kMailslotPayloadOffset = kMailslotReceiverOffset + kMailslotPathFieldSize;
static_assert(kMailslotPayloadOffset + kMailslotBufferSize == kMailslotRecordSize);

using MailslotRecord = std::array<uint8_t, kMailslotRecordSize>;

// Fills record with a zeroed record carrying the payload on the channel (0 in-band, 1 out-of-band).
// False, leaving record zeroed, when the payload exceeds 8192 bytes or a path does not fit its field
// with a terminating zero (259 bytes at most): a path is never cut.
bool build_mailslot_record(MailslotRecord& record, int flag, std::string_view sender, std::string_view receiver,
                           std::string_view payload);

// One accepted record.
struct MailslotMessage {
    bool out_of_band = false;
    std::string text;
};

// Reads size bytes received as one record. Accepted only when exactly 8724 bytes came, the magic is
// right, the length is 1 to 8192; anything else is rejected (false) without reading beyond size.
bool parse_mailslot_record(const uint8_t* data, size_t size, MailslotMessage& message);

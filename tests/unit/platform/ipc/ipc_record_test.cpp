// The mailslot record: layout, the limits a sender enforces and what a reader rejects.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/ipc/ipc_record.h"

namespace {

// Pins down the fixed-size mailslot record from both ends: the bytes a sender lays out, the paths
// and texts it refuses, and what a reader accepts. The rejection cases start from one good record
// and alter a field or the size, and a random run then compares the parser with the acceptance
// rule written out in the test. Numbers are copied with memcpy, since reading the bytes through an
// integer pointer could break alignment and aliasing rules.
uint32_t u32_at(const MailslotRecord& record, size_t offset) {
    uint32_t value;
    std::memcpy(&value, record.data() + offset, 4);
    return value;
}

}  // namespace

TEST(IpcRecord, BuildsTheFixedLayoutWithEveryUnusedByteZero) {
    MailslotRecord record;
    ASSERT_TRUE(build_mailslot_record(record, 1, "/run/s/a", "/run/s/b", "hello"));
    EXPECT_EQ(u32_at(record, 0), 0xDEADBEEFu);
    EXPECT_EQ(record[4], 1);
    EXPECT_EQ(u32_at(record, 8), 5u);
    // Two path fields of 260 bytes follow the 12-byte header: 12 + 260 = 272 and 272 + 260 = 532,
    // where the payload starts. With 8192 payload bytes the record ends at 8724.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 12)), "/run/s/a");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 272)), "/run/s/b");
    EXPECT_EQ(std::memcmp(record.data() + 532, "hello", 5), 0);
    size_t nonzero_after_payload = 0;
    for (size_t i = 532 + 5; i < record.size(); ++i) nonzero_after_payload += record[i] != 0;
    EXPECT_EQ(nonzero_after_payload, 0u);
    // The flag is one byte; these three fill the gap up to the length at 8.
    EXPECT_EQ(record[5] | record[6] | record[7], 0);
}

TEST(IpcRecord, SenderLimits) {
    MailslotRecord record;
    EXPECT_TRUE(build_mailslot_record(record, 0, "a", "b", std::string(8192, 'x')));
    EXPECT_FALSE(build_mailslot_record(record, 0, "a", "b", std::string(8193, 'x')));
    // 259 bytes and the closing zero just fill a 260-byte field.
    EXPECT_TRUE(build_mailslot_record(record, 0, std::string(259, 'p'), "b", "x"));
    EXPECT_FALSE(build_mailslot_record(record, 0, std::string(260, 'p'), "b", "x"));  // never cut
    EXPECT_FALSE(build_mailslot_record(record, 0, "a", std::string(260, 'p'), "x"));
}

TEST(IpcRecord, RoundTripAndRejections) {
    MailslotRecord good;
    ASSERT_TRUE(build_mailslot_record(good, 0, "s", "r", "text"));
    MailslotMessage message;
    ASSERT_TRUE(parse_mailslot_record(good.data(), good.size(), message));
    EXPECT_FALSE(message.out_of_band);
    EXPECT_EQ(message.text, "text");

    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;  // written as 4 bytes at offset, or as one byte for the flag
        // Size told to the parser. The two wrong-size cases write 4, the length the good record
        // already has, so the size alone is at fault.
        size_t size;
        bool accepted;
        bool out_of_band;
    } cases[] = {
        {"any non-zero flag is out-of-band", 4, 7, 8724, true, true},
        {"wrong magic", 0, 0xDEADBEEE, 8724, false, false},
        {"empty payload", 8, 0, 8724, false, false},
        {"length over 8192", 8, 8193, 8724, false, false},
        {"huge length", 8, 0xFFFFFFFF, 8724, false, false},
        {"short datagram", 8, 4, 8723, false, false},
        {"long datagram", 8, 4, 8725, false, false},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> bytes(good.begin(), good.end());
        // Grows the buffer for the 8725 case, so that the size passed never exceeds the bytes
        // really there.
        bytes.resize(std::max<size_t>(bytes.size(), c.size));
        // Copying four bytes here would also overwrite the padding behind the flag.
        if (c.offset == 4)
            bytes[4] = static_cast<uint8_t>(c.value);
        else
            std::memcpy(bytes.data() + c.offset, &c.value, 4);
        MailslotMessage parsed;
        EXPECT_EQ(parse_mailslot_record(bytes.data(), c.size, parsed), c.accepted) << c.what;
        if (c.accepted) { EXPECT_EQ(parsed.out_of_band, c.out_of_band) << c.what; }
    }
    // A null buffer is refused even with the right size.
    EXPECT_FALSE(parse_mailslot_record(nullptr, 8724, message));
}

// Random records (valid magic half of the time, random lengths) never read beyond the record and are
// accepted exactly when the length is 1..8192.
TEST(IpcRecord, RandomRecordsParseSafely) {
    // A fixed seed gives the same records in every run, so the round number in a failure is enough
    // to find the record again.
    std::mt19937 random(20261216);
    std::vector<uint8_t> bytes(kMailslotRecordSize);
    for (int round = 0; round < 3000; ++round) {
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        bool magic = random() % 2 == 0;
        if (magic) {
            uint32_t m = kMailslotMagic;
            std::memcpy(bytes.data(), &m, 4);
        }
        // About a third of the lengths span all 32 bits; the others lie in 0 to 8999, on both
        // sides of the 8192 limit.
        uint32_t length = static_cast<uint32_t>(random() % 3 == 0 ? random() : random() % 9000);
        std::memcpy(bytes.data() + 8, &length, 4);
        // The remainder is below the record size, so a wrong size is always a short one that the
        // buffer covers.
        size_t size = random() % 8 == 0 ? random() % kMailslotRecordSize : kMailslotRecordSize;
        MailslotMessage parsed;
        bool accepted = parse_mailslot_record(bytes.data(), size, parsed);
        bool expected = size == kMailslotRecordSize && magic && length >= 1 && length <= 8192;
        ASSERT_EQ(accepted, expected) << "round " << round;
        if (accepted) { ASSERT_EQ(parsed.text.size(), length); }
    }
}

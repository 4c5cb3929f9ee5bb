// APT1 symbol coding: lists of symbols written through a context (tables built from their counts,
// group mode for two dominant symbols, long runs, lengths limited to 12 bits) read back unchanged
// with the bits consumed exactly; single-code and empty raw tables cost nothing; the one-channel
// structural symbols 52 and 56 with their extra bit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/images/apt1_entropy.h"
#include "support/images/apt1_entropy_writer.h"
#include "support/images/apt1_stream.h"

namespace {

// Writes the symbols through a context, then a marker byte, and reads them back.
void expect_round_trip(const std::vector<uint8_t>& symbols) {
    AptWriter writer;
    AptContextWriter context;
    for (uint8_t s : symbols) context.collect(s);
    context.write_header(writer);
    for (uint8_t s : symbols) context.write_symbol(writer, s);
    writer.bits(0x5A, 8);
    writer.flush();

    AptReader reader(writer.bytes().data(), writer.bytes().size());
    AptContextReader in;
    in.read_header(reader);
    for (size_t i = 0; i < symbols.size(); ++i) ASSERT_EQ(in.symbol(reader), symbols[i]) << "symbol " << i;
    EXPECT_EQ(reader.bits(8), 0x5Au) << "the reader must stop exactly where the writer did";
}

TEST(Apt1Entropy, ContextsReadBackWhatTheyWrote) {
    std::mt19937 random(11);
    struct Case {
        std::string name;
        std::vector<uint8_t> symbols;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"one symbol", std::vector<uint8_t>(40, 7)});
    cases.push_back({"all zero", std::vector<uint8_t>(100, 0)});
    std::vector<uint8_t> uniform(3000);
    for (auto& s : uniform) s = static_cast<uint8_t>(random());
    cases.push_back({"uniform bytes", uniform});
    std::vector<uint8_t> small(500);
    for (auto& s : small) s = static_cast<uint8_t>(random() % 5);
    cases.push_back({"small values (consecutive table)", small});
    std::vector<uint8_t> high(500);
    for (auto& s : high) s = static_cast<uint8_t>(230 + random() % 9);
    cases.push_back({"high values (stored table)", high});
    std::vector<uint8_t> dominant(900);
    for (auto& s : dominant) {
        uint32_t r = random() % 10;
        s = static_cast<uint8_t>(r < 7 ? 0 : r < 9 ? 1 : 2 + random() % 40);
    }
    cases.push_back({"two dominant symbols (group mode)", dominant});
    // 64 groups of A, A, A: one run code of 38 groups, then a new run; then B and others.
    std::vector<uint8_t> runs(3 * 64, 4);
    for (int i = 0; i < 30; ++i) runs.push_back(static_cast<uint8_t>(i % 3 == 0 ? 9 : 4));
    runs.push_back(100);
    runs.push_back(4);  // not a multiple of three: the last group is padded
    cases.push_back({"long runs", runs});
    // Fibonacci-like counts: unlimited code lengths would reach far past 12 bits.
    std::vector<uint8_t> skewed;
    uint32_t a = 1, b = 1;
    for (int s = 0; s < 24; ++s) {
        for (uint32_t k = 0; k < a; ++k) skewed.push_back(static_cast<uint8_t>(s + 10));
        uint32_t next = a + b;
        a = b;
        b = next;
    }
    std::shuffle(skewed.begin(), skewed.end(), random);
    cases.push_back({"skewed counts", skewed});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_round_trip(c.symbols);
    }
}

TEST(Apt1Entropy, LengthsAreLimitedToTwelveBitsAndFormAPrefixCode) {
    uint32_t counts[256] = {};
    uint32_t a = 1, b = 1;
    for (int s = 0; s < 30; ++s) {
        counts[s + 100] = a;
        uint32_t next = a + b;
        a = b;
        b = next;
    }
    AptTablePlan table = apt_build_table(counts);
    ASSERT_NE(table.mode, 0);
    EXPECT_LE(table.longest, 12);
    double kraft = 0;
    for (int s = 0; s < 256; ++s)
        if (counts[s]) {
            ASSERT_GT(table.length[s], 0) << s;
            kraft += 1.0 / (1 << table.length[s]);
        }
    EXPECT_LE(kraft, 1.0);
}

TEST(Apt1Entropy, SingleCodeAndEmptyRawTablesConsumeNoBits) {
    AptWriter writer;
    // Table: coded, L = 0, stored symbol 0xAB of 8 bits.
    writer.bits(1, 1);
    writer.bits(0, 4);
    writer.bits(0, 1);
    writer.bits(8, 4);
    writer.bits(0xAB, 8);
    // Table: raw, W = 0.
    writer.bits(0, 1);
    writer.bits(0, 4);
    writer.bits(0x3C, 8);
    writer.flush();
    AptReader reader(writer.bytes().data(), writer.bytes().size());
    AptCodeTable single, empty;
    single.read_header(reader);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(single.decode(reader), 0xAB);
    empty.read_header(reader);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(empty.decode(reader), 0);
    EXPECT_EQ(reader.bits(8), 0x3Cu);
}

TEST(Apt1Entropy, OneChannelSymbols52And56TakeAnExtraBit) {
    struct Case {
        uint32_t symbol;
        int extra;  // -1: none
        uint8_t first, second;
        bool one, two;
    } cases[] = {
        {52, 1, 0, 1, true, true}, {56, 1, 0, 2, true, true}, {52, 0, 1, 0, true, true},
        {56, 0, 2, 0, true, true}, {0x21, -1, 0, 1, true, false}, {0x1E, -1, 3, 2, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        AptWriter writer;
        // Context 3: raw symbols of 6 bits; context 0: raw symbols of 2 bits (value 3 when read).
        AptContextReader contexts[8];
        writer.bits(0, 1), writer.bits(0, 1), writer.bits(6, 4);  // context 3 header
        writer.bits(0, 1), writer.bits(0, 1), writer.bits(2, 4);  // context 0 header
        writer.bits(c.symbol, 6);
        if (c.extra >= 0) writer.bits(static_cast<uint32_t>(c.extra), 1);
        if (((c.symbol >> 2) & 3) == 3) writer.bits(3, 2);
        writer.bits(0x55, 8);
        writer.flush();
        AptReader reader(writer.bytes().data(), writer.bytes().size());
        contexts[3].read_header(reader);
        contexts[0].read_header(reader);
        AptExpansion e = apt_read_expansion(reader, contexts, 3, 0, 1);
        EXPECT_EQ(e.first[0], c.first);
        EXPECT_EQ(e.second[0], c.second);
        EXPECT_EQ(e.flag_one, c.one);
        EXPECT_EQ(e.flag_two, c.two);
        EXPECT_EQ(reader.bits(8), 0x55u);
    }
}

TEST(Apt1Entropy, ReaderFaultsAtTheEnds) {
    const uint8_t data[] = {0xF0};
    AptReader reader(data, sizeof data);
    EXPECT_EQ(reader.bits(4), 0xFu);
    EXPECT_EQ(reader.bits(12), 0u) << "look-ahead past the end reads zeros";
    AptReader raw(data, sizeof data);
    for (int i = 0; i < 8; ++i) raw.bit();
    EXPECT_THROW(raw.bit(), AptError);
    AptReader far(data, sizeof data);
    EXPECT_THROW(
        {
            for (int i = 0; i < 10; ++i) far.bits(16);
        },
        AptError)
        << "only a few phantom bytes are allowed";
    // Whole unused bytes go back at the end of a pass; a partly used byte is dropped.
    const uint8_t pass[] = {0xF0, 0xAA, 0x55};
    AptReader back(pass, sizeof pass);
    back.bits(4);
    back.peek(12);  // fetches 0xAA: 12 bits buffered
    back.skip(4);   // 8 unused bits: exactly the byte 0xAA
    back.realign();
    EXPECT_EQ(back.byte(), 0xAA);
}

}  // namespace

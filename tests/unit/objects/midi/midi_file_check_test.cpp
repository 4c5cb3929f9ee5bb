// The structural check that stands between MIDI files and the library that parses them: well-formed
// files pass, and files cut short or lying about a length are refused before the library sees them
// (it stops the process on them).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "objects/midi/midi_file_check.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kHeader = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};

// The header followed by one track chunk holding the events (its length taken from them unless given).
Bytes with_track(const Bytes& events, int64_t length = -1) {
    Bytes out = kHeader;
    const uint32_t n = length < 0 ? static_cast<uint32_t>(events.size()) : static_cast<uint32_t>(length);
    Bytes head = {'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

bool well_formed(const Bytes& b) { return midi_file_well_formed(b.data(), b.size()); }

TEST(MidiFileCheck, WellFormedTracksPass) {
    // Note on, note off by running status, a meta event and the end of track.
    EXPECT_TRUE(well_formed(with_track({0x00, 0x90, 60, 100, 0x60, 60, 0, 0x00, 0xFF, 0x03, 2, 'h', 'i',
                                        0x00, 0xFF, 0x2F, 0x00})));
    // A program change (one data byte) and a system-exclusive block.
    EXPECT_TRUE(well_formed(with_track({0x00, 0xC0, 5, 0x81, 0x00, 0xF0, 3, 1, 2, 0xF7})));
    std::ifstream in(QUOREL_TEST_DATA_DIR "/data/midi/two_notes.mid", std::ios::binary);
    ASSERT_TRUE(in);
    Bytes fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(well_formed(fixture)) << "the MIDI fixture";
}

TEST(MidiFileCheck, BrokenFilesAreRefused) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header only, cut short", Bytes(kHeader.begin(), kHeader.begin() + 10)},
        {"not a header", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}},
        {"track longer than the file", with_track({0x00, 0x90}, 0xFFFFFFFF)},
        {"track cut in a note", with_track({0x00, 0x90, 60})},
        {"data byte with no status", with_track({0x00, 60, 100})},
        {"meta length past the track", with_track({0x00, 0xFF, 0x03, 9, 'x'})},
        {"sysex length past the track", with_track({0x00, 0xF0, 0x7F})},
        {"delta time running off the end", with_track({0x80, 0x80})},
        {"delta time of five bytes", with_track({0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00})},
        {"status byte as note data", with_track({0x00, 0x90, 0x90, 100})},
        {"real-time message in a track", with_track({0x00, 0xF8})},
        {"chunk header cut short", [] {
             Bytes b = with_track({0x00, 0xFF, 0x2F, 0x00});
             b.insert(b.end(), {'M', 'T', 'r'});
             return b;
         }()},
    };
    for (const auto& c : cases) EXPECT_FALSE(well_formed(c.bytes)) << c.what;
    EXPECT_FALSE(midi_file_well_formed(nullptr, 20));
}

}  // namespace

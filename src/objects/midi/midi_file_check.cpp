// The structural check of Standard MIDI Files.
#include "objects/midi/midi_file_check.h"

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Reads a variable-length quantity (at most four bytes) at pos; false when it runs past end.
bool read_vlq(const uint8_t* data, size_t end, size_t& pos, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end) return false;
        const uint8_t b = data[pos++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;
}

// The data bytes a channel message of this status carries.
size_t channel_data_bytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool track_well_formed(const uint8_t* data, size_t begin, size_t end) {
    size_t pos = begin;
    uint8_t running = 0;
    while (pos < end) {
        uint32_t delta = 0;
        if (!read_vlq(data, end, pos, delta) || pos >= end) return false;
        uint8_t status = data[pos];
        if (status & 0x80) {
            ++pos;
        } else if (running != 0) {
            status = running;  // running status: the byte read is the first data byte
        } else {
            return false;
        }
        if (status == 0xFF) {
            if (pos >= end) return false;
            ++pos;  // meta type
            uint32_t length = 0;
            if (!read_vlq(data, end, pos, length) || length > end - pos) return false;
            pos += length;
            running = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!read_vlq(data, end, pos, length) || length > end - pos) return false;
            pos += length;
            running = 0;
        } else if (status >= 0xF0) {
            return false;  // system common and real-time messages do not belong in a file
        } else {
            const size_t bytes = channel_data_bytes(status);
            if (bytes > end - pos) return false;
            for (size_t i = 0; i < bytes; ++i)
                if (data[pos + i] & 0x80) return false;
            pos += bytes;
            running = status;
        }
    }
    return pos == end;
}

}  // namespace

bool midi_file_well_formed(const uint8_t* data, size_t size) {
    if (!data || size < 14 || be32(data) != 0x4D546864 /* MThd */ || be32(data + 4) < 6) return false;
    size_t pos = 0;
    bool first = true;
    while (pos < size) {
        if (size - pos < 8) return false;
        const uint32_t id = be32(data + pos);
        const uint32_t length = be32(data + pos + 4);
        pos += 8;
        if (length > size - pos) return false;
        if (!first && id == 0x4D54726B /* MTrk */ && !track_well_formed(data, pos, pos + length)) return false;
        first = false;
        pos += length;
    }
    return true;
}

/*
 * Turns raw report bytes into contacts, and contacts into down, move and up calls on a sink. The
 * parsers keep no state and check the byte count before they read a contact, so a report is judged
 * on its own. The two apply methods hold what lasts between reports, namely which contacts are
 * down, so reports must reach them in the order they were read. The NextWindow side gets an
 * explicit state for each contact, while the Avago side works out downs and ups by comparing a
 * report with the contacts already active.
 */
#include "platform/touch/hid_reports.h"

#include <cassert>
#include <cmath>
#include <cstring>

namespace {

constexpr uint8_t kNextWindowMarker = 0x58;
constexpr uint8_t kAvagoMarker = 0xAA;
constexpr size_t kNextWindowContactBytes = 13;  // state, x, y, width, height
constexpr size_t kAvagoHeaderBytes = 6;
constexpr size_t kAvagoContactBytes = 9;
constexpr float kNextWindowRange = 32767.0f;

uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Shifts build the value whatever the host's byte order, and memcpy reinterprets the bits without
// breaking aliasing rules: 46 FF FE 00 reads as 32767.0.
float be_float(const uint8_t* p) {
    const uint32_t bits = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// value / range * extent, truncated; a value that is no finite number gives 0 and the result is
// held inside the int32 range (the device's floats are not trusted to lie in 0..range).
int32_t scaled(float value, int32_t extent) {
    if (!std::isfinite(value)) return 0;
    const double point = static_cast<double>(value) / kNextWindowRange * extent;
    // The limits are tested before the cast, because converting an out-of-range double to int32 is
    // undefined. On a 1920 extent, 16383.5 gives 960.
    if (point >= 2147483647.0) return INT32_MAX;
    if (point <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(point);
}

NextWindowContact nextwindow_contact_at(const uint8_t* p, int32_t display_width, int32_t display_height) {
    NextWindowContact c;
    c.state = p[0];
    c.x = scaled(be_float(p + 1), display_width);
    c.y = scaled(be_float(p + 5), display_height);
    c.width = be16(p + 9);
    c.height = be16(p + 11);
    return c;
}

}  // namespace

int parse_nextwindow_report(const uint8_t* data, size_t size, int32_t display_width, int32_t display_height,
                            NextWindowContact out[2]) {
    if (!data || size < 3 || data[1] != kNextWindowMarker) return 0;
    const uint8_t length = data[2];
    // Both the claimed length and the real size must cover a contact: length 26 in a 20-byte
    // report still yields only contact 0.
    if (length < 13 || size < 3 + kNextWindowContactBytes) return 0;
    out[0] = nextwindow_contact_at(data + 3, display_width, display_height);
    if (length < 26 || size < 16 + kNextWindowContactBytes) return 1;
    out[1] = nextwindow_contact_at(data + 16, display_width, display_height);
    return 2;
}

std::vector<AvagoContact> parse_avago_report(const uint8_t* data, size_t size) {
    std::vector<AvagoContact> contacts;
    if (!data || size < kAvagoHeaderBytes || data[1] != kAvagoMarker) return contacts;
    const size_t claimed = data[5];
    const size_t present = (size - kAvagoHeaderBytes) / kAvagoContactBytes;
    // A 30-byte report holds (30 - 6) / 9 = 2 whole contacts, so a claim of 5 is cut to 2 and the
    // 6 bytes left over are ignored.
    const size_t count = claimed < present ? claimed : present;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + kAvagoHeaderBytes + i * kAvagoContactBytes;
        AvagoContact c;
        c.number = p[0] & 0x7F;
        c.x = be16(p + 1);
        c.y = be16(p + 3);
        const float side = std::sqrt(static_cast<float>(be16(p + 7)));
        c.width = c.height = static_cast<int32_t>(side);
        contacts.push_back(c);
    }
    return contacts;
}

void NextWindowContacts::apply(const NextWindowContact& c, int32_t id, const TouchSink& sink) {
    assert(id == 0 || id == 1);
    if (c.state == 1 && !active_[id]) {
        active_[id] = true;
        sink(EV_TOUCH_DOWN, c.x, c.y, c.width, c.height, id);
    } else if (c.state == 2 && active_[id]) {
        sink(EV_TOUCH_MOVE, c.x, c.y, c.width, c.height, id);
    } else if (c.state == 3 && active_[id]) {
        active_[id] = false;
        sink(EV_TOUCH_UP, c.x, c.y, c.width, c.height, id);
    }
}

AvagoContactTable::AvagoContactTable() {
    for (int32_t& s : slots_) s = -1;
}

void AvagoContactTable::apply(const std::vector<AvagoContact>& contacts, const TouchSink& sink) {
    // Which contacts were active before this report; each one reported is struck off.
    bool unreported[kContacts];
    for (int i = 0; i < kContacts; ++i) unreported[i] = records_[i].active;
    for (const AvagoContact& c : contacts) {
        assert(c.number >= 0 && c.number < kContacts);
        Record& r = records_[c.number];
        // Once it has a slot, a number listed twice in the same report becomes a move the second
        // time.
        if (r.active) {
            assert(r.slot >= 0 && slots_[r.slot] == c.number);
            r.x = c.x, r.y = c.y, r.width = c.width, r.height = c.height;
            unreported[c.number] = false;
            sink(EV_TOUCH_MOVE, r.x, r.y, r.width, r.height, r.slot);
            continue;
        }
        int32_t slot = -1;
        // Slots are freed only in the last loop, so a new contact cannot take the slot of one that
        // lifts in this same report.
        for (int s = 0; s < kSlots && slot < 0; ++s)
            if (slots_[s] < 0) slot = s;
        if (slot < 0) continue;  // all slots taken: this contact waits for a later report
        slots_[slot] = c.number;
        r.active = true;
        r.slot = slot;
        r.x = c.x, r.y = c.y, r.width = c.width, r.height = c.height;
        unreported[c.number] = false;
        sink(EV_TOUCH_DOWN, r.x, r.y, r.width, r.height, r.slot);
    }
    for (int i = 0; i < kContacts; ++i) {
        if (!unreported[i]) continue;
        Record& r = records_[i];
        // The sink is called while r.slot still names the touch; the slot is freed before the
        // record forgets it.
        sink(EV_TOUCH_UP, r.x, r.y, r.width, r.height, r.slot);
        slots_[r.slot] = -1;
        r.active = false;
        r.slot = -1;
    }
}

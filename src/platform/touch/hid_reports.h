// The raw reports of the two HID digitisers and the contact bookkeeping that turns them into
// touches. Reports come from outside the program: every parser reads only the bytes it was given,
// whatever counts or lengths the report claims, and a report too short for a contact yields no
// contact rather than a partial one.
//
// Report layouts (byte offsets into the report as read from the device, report id first):
// - NextWindow: byte 1 is 0x58, byte 2 the length; contact 0 when the length is at least 13: state
//   byte 3, x bytes 4-7 and y bytes 8-11 (big-endian 32-bit floats over 0..32767), width bytes 12-13
//   and height bytes 14-15 (big-endian 16-bit); contact 1 when the length is at least 26, the same
//   form from byte 16.
// - Avago: byte 1 is 0xAA, byte 5 the contact count; contacts from byte 6, 9 bytes each: contact
//   number (low 7 bits), x, y (big-endian 16-bit), two bytes not read, contact area (big-endian
//   16-bit); width and height are both the area's square root.
//
// Invariants: NextWindowContacts marks a contact active exactly between its down and its up;
// AvagoContactTable's slot table holds each active contact's number in exactly the slot its record
// names, and -1 in the free slots. Both are main-thread state of their driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/touch/touch_host.h"

// One NextWindow contact: its state (1 down, 2 move, 3 up; other values mean nothing) and the point
// scaled to the display.
struct NextWindowContact {
    int32_t state = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// The contacts of a NextWindow report on a display of the size: how many were read (0 to 2) into
// out; 0 for a report of another kind, a length byte below 13, or too few bytes for contact 0.
int parse_nextwindow_report(const uint8_t* data, size_t size, int32_t display_width, int32_t display_height,
                            NextWindowContact out[2]);

// One Avago contact: its number (0..127) and its point and size.
struct AvagoContact {
    int32_t number = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// The contacts of an Avago report that it carries in full, at most the count it claims; empty for
// a report of another kind or one shorter than its header.
std::vector<AvagoContact> parse_avago_report(const uint8_t* data, size_t size);

// Contacts 0 and 1 of a NextWindow screen: a down while inactive, a move or an up while active
// reach the sink with the contact's index as id; anything else is dropped.
class NextWindowContacts {
public:
    void apply(const NextWindowContact& contact, int32_t id, const TouchSink& sink);
    bool active(int32_t id) const { return id >= 0 && id < 2 && active_[id]; }

private:
    bool active_[2] = {false, false};
};

// The Avago screen's contacts and the four driver slots that give touches their ids.
class AvagoContactTable {
public:
    static constexpr int kContacts = 128;
    static constexpr int kSlots = 4;

    AvagoContactTable();
    // One report's contacts: a known contact moves, a new one takes the first free slot and goes
    // down (with no free slot it is ignored in this report), and every active contact the report
    // left out goes up at its last point and frees its slot.
    void apply(const std::vector<AvagoContact>& contacts, const TouchSink& sink);
    // The contact number owning the slot, or -1.
    int32_t slot_owner(int32_t slot) const { return slot >= 0 && slot < kSlots ? slots_[slot] : -1; }

private:
    struct Record {
        int32_t x = 0, y = 0, width = 0, height = 0, slot = -1;
        bool active = false;
    };
    Record records_[kContacts];
    int32_t slots_[kSlots];
};

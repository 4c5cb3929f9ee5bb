// The two digitisers' raw reports: parsed from byte arrays of every length, never read past their
// end; and the contact bookkeeping that turns the parsed contacts into touch downs, moves and ups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "helpers/touch_recorder.h"
#include "platform/touch/hid_reports.h"

namespace {

void put_be_float(std::vector<uint8_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

void put_be16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// A NextWindow report: report id, marker, length byte, then the contacts (state, x, y on the
// device's 0..32767 scale, width, height).
struct NwContactBytes {
    uint8_t state;
    float x, y;
    uint16_t width, height;
};
std::vector<uint8_t> nextwindow_report(uint8_t length, const std::vector<NwContactBytes>& contacts) {
    std::vector<uint8_t> r{0x01, 0x58, length};
    for (const NwContactBytes& c : contacts) {
        r.push_back(c.state);
        put_be_float(r, c.x);
        put_be_float(r, c.y);
        put_be16(r, c.width);
        put_be16(r, c.height);
    }
    return r;
}

// An Avago report: report id, marker, three bytes not read, the claimed count, then the contacts
// (number, x, y, two unread bytes, area).
struct AvContactBytes {
    uint8_t number;
    uint16_t x, y, area;
};
std::vector<uint8_t> avago_report(uint8_t claimed, const std::vector<AvContactBytes>& contacts) {
    std::vector<uint8_t> r{0x02, 0xAA, 0, 0, 0, claimed};
    for (const AvContactBytes& c : contacts) {
        r.push_back(c.number);
        put_be16(r, c.x);
        put_be16(r, c.y);
        put_be16(r, 0xFFFF);
        put_be16(r, c.area);
    }
    return r;
}

TEST(NextWindowReport, ContactsAreReadOnlyAsFarAsTheLengthByteAndTheBytesGo) {
    const NwContactBytes half{1, 16000.0f, 32767.0f, 12, 20};
    const NwContactBytes quarter{2, 8000.0f, 0.0f, 3, 4};
    std::vector<uint8_t> two = nextwindow_report(26, {half, quarter});
    std::vector<uint8_t> wrong_marker = two;
    wrong_marker[1] = 0x59;
    std::vector<uint8_t> padded = two;
    padded.resize(200, 0xEE);  // larger than the contacts: the rest is not read

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t size;  // how many of the bytes the parser is given
        int contacts;
    };
    const Case cases[] = {
        {"two contacts", two, two.size(), 2},
        {"oversized report", padded, padded.size(), 2},
        {"length 25 carries contact 0 only", nextwindow_report(25, {half, quarter}), two.size(), 1},
        {"length 13 carries contact 0 only", nextwindow_report(13, {half, quarter}), two.size(), 1},
        {"length 12 carries nothing", nextwindow_report(12, {half, quarter}), two.size(), 0},
        {"length claims contact 1, bytes end inside it", two, two.size() - 1, 1},
        {"bytes end inside contact 0", two, 15, 0},
        {"header only", two, 3, 0},
        {"empty", two, 0, 0},
        {"another report kind", wrong_marker, wrong_marker.size(), 0},
    };
    for (const Case& c : cases) {
        // The parser gets a copy of exactly `size` bytes, so any read past them is caught by the
        // address sanitiser in its builds.
        std::vector<uint8_t> given(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.size));
        NextWindowContact out[2];
        EXPECT_EQ(parse_nextwindow_report(given.data(), given.size(), 1024, 768, out), c.contacts) << c.what;
    }

    NextWindowContact out[2];
    ASSERT_EQ(parse_nextwindow_report(two.data(), two.size(), 1024, 768, out), 2);
    EXPECT_EQ(out[0].state, 1);
    EXPECT_EQ(out[0].x, 500) << "16000 / 32767 of 1024, truncated";
    EXPECT_EQ(out[0].y, 768);
    EXPECT_EQ(out[0].width, 12);
    EXPECT_EQ(out[0].height, 20);
    EXPECT_EQ(out[1].state, 2);
    EXPECT_EQ(out[1].x, 250);
    EXPECT_EQ(out[1].y, 0);
}

TEST(NextWindowReport, FloatsThatAreNoNumbersGiveZeroAndHugeOnesStayInRange) {
    std::vector<uint8_t> r = nextwindow_report(13, {{1, std::nanf(""), 1e30f, 1, 1}});
    NextWindowContact out[2];
    ASSERT_EQ(parse_nextwindow_report(r.data(), r.size(), 1920, 1080, out), 1);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[0].y, INT32_MAX);
}

TEST(AvagoReport, TheClaimedCountIsReadOnlyAsFarAsWholeContactsArePresent) {
    const AvContactBytes a{0x85, 100, 200, 50}, b{3, 7, 9, 16};
    std::vector<uint8_t> two = avago_report(2, {a, b});
    std::vector<uint8_t> wrong_marker = two;
    wrong_marker[1] = 0xAB;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t size;
        size_t contacts;
    };
    const Case cases[] = {
        {"two contacts", two, two.size(), 2},
        {"count claims more contacts than the report carries", avago_report(200, {a, b}), two.size(), 2},
        {"count below the contacts carried", avago_report(1, {a, b}), two.size(), 1},
        {"second contact cut short", two, two.size() - 1, 1},
        {"header only", two, 6, 0},
        {"shorter than the header", two, 5, 0},
        {"another report kind", wrong_marker, wrong_marker.size(), 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> given(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.size));
        EXPECT_EQ(parse_avago_report(given.data(), given.size()).size(), c.contacts) << c.what;
    }
    const std::vector<AvagoContact> parsed = parse_avago_report(two.data(), two.size());
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].number, 5) << "the low 7 bits";
    EXPECT_EQ(parsed[0].x, 100);
    EXPECT_EQ(parsed[0].y, 200);
    EXPECT_EQ(parsed[0].width, 7) << "square root of the area 50, truncated";
    EXPECT_EQ(parsed[0].height, 7);
    EXPECT_EQ(parsed[1].width, 4);
}

TEST(NextWindowContacts, OnlyADownStartsAContactAndOnlyAnActiveContactMovesAndGoesUp) {
    TouchRecorder rec;
    NextWindowContacts contacts;
    const struct {
        int32_t state, id;
    } steps[] = {{2, 0}, {3, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {7, 0}, {3, 0}, {3, 0}, {3, 1}};
    for (const auto& s : steps) contacts.apply({s.state, 10 * s.state, 20, 3, 4}, s.id, rec.sink());
    const std::vector<Touch> expected = {
        {EV_TOUCH_DOWN, 10, 20, 3, 4, 0}, {EV_TOUCH_MOVE, 20, 20, 3, 4, 0}, {EV_TOUCH_DOWN, 10, 20, 3, 4, 1},
        {EV_TOUCH_UP, 30, 20, 3, 4, 0},   {EV_TOUCH_UP, 30, 20, 3, 4, 1},
    };
    EXPECT_EQ(rec.touches, expected);
}

TEST(AvagoContactTable, AFifthContactWaitsForAFreeSlotAndAMissingContactIsReleased) {
    TouchRecorder rec;
    AvagoContactTable table;
    auto contact = [](int32_t number, int32_t x) { return AvagoContact{number, x, x + 1, 2, 2}; };

    table.apply({contact(10, 1), contact(11, 2), contact(12, 3), contact(13, 4), contact(14, 5)}, rec.sink());
    ASSERT_EQ(rec.touches.size(), 4u) << "four slots, four downs";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rec.touches[i], (Touch{EV_TOUCH_DOWN, i + 1, i + 2, 2, 2, i}));
    rec.touches.clear();

    // Contact 11 is missing: it is released at its last point after the report's contacts were
    // placed, so the waiting contact 14 finds its slot only in the report after.
    table.apply({contact(10, 6), contact(12, 7), contact(13, 8), contact(14, 9)}, rec.sink());
    const std::vector<Touch> second = {
        {EV_TOUCH_MOVE, 6, 7, 2, 2, 0}, {EV_TOUCH_MOVE, 7, 8, 2, 2, 2}, {EV_TOUCH_MOVE, 8, 9, 2, 2, 3},
        {EV_TOUCH_UP, 2, 3, 2, 2, 1},
    };
    EXPECT_EQ(rec.touches, second);
    EXPECT_EQ(table.slot_owner(1), -1);
    rec.touches.clear();
    table.apply({contact(10, 6), contact(12, 7), contact(13, 8), contact(14, 9)}, rec.sink());
    ASSERT_EQ(rec.touches.size(), 4u);
    EXPECT_EQ(rec.touches[3], (Touch{EV_TOUCH_DOWN, 9, 10, 2, 2, 1}));
    EXPECT_EQ(table.slot_owner(1), 14);
    rec.touches.clear();

    // An empty report releases everything; a contact that comes back goes down again in slot 0.
    table.apply({}, rec.sink());
    EXPECT_EQ(rec.touches.size(), 4u);
    for (const Touch& t : rec.touches) EXPECT_EQ(t.kind, EV_TOUCH_UP);
    for (int s = 0; s < AvagoContactTable::kSlots; ++s) EXPECT_EQ(table.slot_owner(s), -1);
    rec.touches.clear();
    table.apply({contact(11, 20)}, rec.sink());
    EXPECT_EQ(rec.touches, (std::vector<Touch>{{EV_TOUCH_DOWN, 20, 21, 2, 2, 0}}));
}

}  // namespace

// Input streams of script text (see script_input.h).
#include "compiler/front/script_input.h"

#include <atomic>
#include <cassert>
#include <climits>

namespace {

using LookAhead = ANTLR3_UCHAR (*)(pANTLR3_INT_STREAM, ANTLR3_INT32);

// The runtime's plain 8-bit look-ahead, taken from the first stream made; it is the same function
// for every 8-bit stream.
std::atomic<LookAhead> g_plain_look_ahead{nullptr};

ANTLR3_UCHAR ascii_upper_look_ahead(pANTLR3_INT_STREAM stream, ANTLR3_INT32 offset) {
    ANTLR3_UCHAR c = g_plain_look_ahead.load(std::memory_order_relaxed)(stream, offset);
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    return c;
}

}  // namespace

pANTLR3_INPUT_STREAM script_input_open(const char* bytes, size_t size, const char* name) {
    static const char kEmpty[1] = {0};
    if (size > UINT_MAX) return nullptr;
    pANTLR3_INPUT_STREAM input = antlr3StringStreamNew(
        reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(size == 0 ? kEmpty : bytes)), ANTLR3_ENC_8BIT,
        static_cast<ANTLR3_UINT32>(size), reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(name)));
    if (input == nullptr) return nullptr;
    LookAhead expected = nullptr;
    g_plain_look_ahead.compare_exchange_strong(expected, input->istream->_LA);
    assert(input->istream->_LA == g_plain_look_ahead.load());
    input->istream->_LA = ascii_upper_look_ahead;
    // The runtime starts the first line at column -1; columns are 0-based on every line.
    input->charPositionInLine = 0;
    return input;
}

// The caret's blink of an editable text (the draw step itself is declared with the class).
#pragma once

#include <cstdint>

// The caret colour at a clock time: every channel b, where t = ticks_ms mod 1000 and b = t / 2 for
// t below 500, else 500 - t / 2 (integer halves): 0 at whole seconds, 250 at half seconds.
uint32_t text_caret_blink_color(uint32_t ticks_ms);

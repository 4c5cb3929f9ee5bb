// Windows virtual keys as X key symbols, for keys sent to other programs' windows. Pure tables.
#pragma once

#include <cstdint>

// The X keysym of the virtual key: letters, digits, Return, Escape, Tab, Space, the arrows, F1 to
// F12 and the Shift, Control and Alt keys (either side); 0 for any other key.
uint32_t x11_keysym_of_vk(int32_t vk);
// The X modifier mask a pressed modifier virtual key adds to the key events after it (ShiftMask,
// ControlMask, Mod1Mask); 0 for a key that is no modifier.
unsigned int x11_modifier_mask_of_vk(int32_t vk);

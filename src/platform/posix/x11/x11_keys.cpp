// Virtual keys to X key symbols (platform/posix/x11/x11_keys.h).
#include "platform/posix/x11/x11_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

uint32_t x11_keysym_of_vk(int32_t vk) {
    // Letters are sent as the lower-case symbol: the upper case is Shift's business.
    if (vk >= 'A' && vk <= 'Z') return XK_a + static_cast<uint32_t>(vk - 'A');
    if (vk >= '0' && vk <= '9') return XK_0 + static_cast<uint32_t>(vk - '0');
    if (vk >= 112 && vk <= 123) return XK_F1 + static_cast<uint32_t>(vk - 112);
    switch (vk) {
    case 9: return XK_Tab;
    case 13: return XK_Return;
    case 27: return XK_Escape;
    case 32: return XK_space;
    case 37: return XK_Left;
    case 38: return XK_Up;
    case 39: return XK_Right;
    case 40: return XK_Down;
    case 16: case 160: return XK_Shift_L;
    case 161: return XK_Shift_R;
    case 17: case 162: return XK_Control_L;
    case 163: return XK_Control_R;
    case 18: case 164: return XK_Alt_L;
    case 165: return XK_Alt_R;
    default: return 0;
    }
}

unsigned int x11_modifier_mask_of_vk(int32_t vk) {
    switch (vk) {
    case 16: case 160: case 161: return ShiftMask;
    case 17: case 162: case 163: return ControlMask;
    case 18: case 164: case 165: return Mod1Mask;
    default: return 0;
    }
}

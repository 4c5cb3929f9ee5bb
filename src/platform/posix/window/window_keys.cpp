// The virtual-key and application-command tables of the main window (platform/window/window_keys.h).
#include "platform/window/window_keys.h"

#include <Qt>

#include <array>
#include <unordered_map>

namespace {

// X keysyms of the right-hand modifiers and of the Windows keys.
constexpr uint32_t kXkControlRight = 0xffe4;
constexpr uint32_t kXkAltRight = 0xffea;
// Picks 92 over the 91 that the table holds for Qt::Key_Meta.
constexpr uint32_t kXkSuperRight = 0xffec;

// Qt names the character typed while a virtual key names the key pressed, so shifted characters
// share the number of their key: "!" gives 49, the same as 1. The table is built on first use.
const std::unordered_map<int32_t, int32_t>& toolkit_vk_table() {
    static const std::unordered_map<int32_t, int32_t> table = {
            {Qt::Key_Cancel, 3}, {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9},
            {Qt::Key_Clear, 12}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16},
            {Qt::Key_Control, kVkControl}, {Qt::Key_Alt, kVkMenu}, {Qt::Key_AltGr, kVkMenu}, {Qt::Key_Pause, 19},
            {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33},
            {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38},
            {Qt::Key_Right, 39}, {Qt::Key_Down, 40}, {Qt::Key_Print, 44}, {Qt::Key_SysReq, 44},
            {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_Help, 47}, {Qt::Key_Meta, 91},
            {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92}, {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144},
            {Qt::Key_ScrollLock, 145},
            // Punctuation and its shifted forms on a US keyboard.
            {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
            {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
            {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
            {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
            {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220}, {Qt::Key_BracketRight, 221},
            {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
            // Shifted digits.
            {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51},
            {Qt::Key_Dollar, 52}, {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
            {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57},
    };
    return table;
}

// The keypad's own virtual keys for the keys Qt reports with the keypad modifier.
int32_t keypad_vk(int32_t key) {
    // Keypad 7 becomes 96 + 7 = 103, while the 7 of the main row stays 55.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    // The decimal key types a point or a comma depending on the layout, so both give the same
    // virtual key.
    case Qt::Key_Period: case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    // Keypad keys without a number of their own, such as Enter, go on to the general lookup.
    default: return 0;
    }
}

}  // namespace

// Turns a virtual key into the program's key code, with 0 for none. Several virtual keys may share
// one code, so the mapping can't be reversed.
int32_t vk_to_key_code(int32_t vk) {
    if (vk >= 48 && vk <= 57) return vk;
    // Letters become lowercase ASCII: 65 (A) gives 97 (a).
    if (vk >= 65 && vk <= 90) return vk + 32;
    if (vk >= 96 && vk <= 105) return 256 + (vk - 96);
    // Covers F1 to F15, giving 282 to 296. The numbers 127 to 135 that toolkit_key_to_vk makes for
    // F16 to F24 have no key code and end as 0.
    if (vk >= 112 && vk <= 126) return 282 + (vk - 112);
    switch (vk) {
    case 3: return 317;
    case 8: case 9: case 12: case 13: case 19: case 27: case 32: return vk;
    // The general Shift key has one code for both sides, unlike Ctrl and Alt.
    case 16: return 303;
    case 20: return 301;
    case 33: return 280;
    case 34: return 281;
    case 35: return 279;
    case 36: return 278;
    case 37: return 276;
    case 38: return 273;
    case 39: return 275;
    case 40: return 274;
    case 42: case 44: return 315;
    case 45: return 277;
    case 46: return 127;
    case 47: return 314;
    case 91: return 310;
    case 92: return 311;
    case 93: return 318;
    case 106: return 268;
    case 107: return 270;
    case 109: return 269;
    case 110: return 266;
    case 111: return 267;
    case 144: return 300;
    case 145: return 302;
    // The sided forms of Ctrl and Alt agree with what key_of_virtual_key makes of the general key
    // and its extended bit.
    case 162: return 305;
    case 163: return 304;
    case 164: return 307;
    case 165: return 306;
    // The punctuation keys give the ASCII code of their unshifted US character: 186 becomes 59,
    // the semicolon.
    case 186: return 59;
    case 187: return 61;
    case 188: return 44;
    case 189: return 45;
    case 190: return 46;
    case 191: return 47;
    case 192: case 223: return 96;
    case 219: return 91;
    case 220: return 92;
    case 221: return 93;
    case 222: return 39;
    default: return 0;
    }
}

int32_t appcommand_to_key_code(int32_t command) {
    // The first eighteen commands run in step with their key codes, 1 giving 322 and 18 giving
    // 339.
    if (command >= 1 && command <= 18) return 321 + command;
    // Indexed by command - 19, so command 46 reads entry 27 and gives 349. The 0 at command 43
    // means no key. The array's length and the range check below must change together.
    static const std::array<int32_t, 34> from_19 = {
            341, 340, 342, 359, 360, 353, 354, 355, 314, 361, 356, 357, 343, 364, 315, 321, 358,  // 19..35
            3, 24, 22, 363, 362, 365, 366, 0, 352, 344, 349, 348, 350, 347, 351, 346, 345,          // 36..52
    };
    if (command >= 19 && command <= 52) return from_19[command - 19];
    return 0;
}

// Finds the virtual key of a Qt key, or 0. The extended flag is written on every path, so the
// pointer must be valid; it tells right-hand Ctrl and Alt from the left ones.
int32_t toolkit_key_to_vk(int32_t key, bool keypad, uint32_t native_key, bool* extended) {
    *extended = false;
    // Tried first, because keypad digits carry the same Qt keys as the main row and would match
    // the digit range further down.
    if (keypad) {
        if (int32_t vk = keypad_vk(key)) return vk;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // the same numbers as the virtual keys
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    // Qt gives both Ctrl keys the same key value, so only the native keysym tells the sides apart.
    if (key == Qt::Key_Control) *extended = native_key == kXkControlRight;
    if (key == Qt::Key_Alt) *extended = native_key == kXkAltRight;
    // AltGr counts as the right Alt whatever its keysym: the table gives kVkMenu, and with the
    // extended bit that becomes key code 306.
    if (key == Qt::Key_AltGr) *extended = true;
    if (key == Qt::Key_Meta && native_key == kXkSuperRight) return 92;
    auto found = toolkit_vk_table().find(key);
    return found == toolkit_vk_table().end() ? 0 : found->second;
}

// Any result but 0 takes the key off the ordinary path: its press goes to app_command and its
// release is ignored. Qt::Key_VolumeUp gives 10, which appcommand_to_key_code turns into 331.
int32_t toolkit_key_to_appcommand(int32_t key) {
    switch (key) {
    case Qt::Key_Back: return 1;
    case Qt::Key_Forward: return 2;
    case Qt::Key_Refresh: return 3;
    case Qt::Key_Stop: return 4;
    case Qt::Key_Search: return 5;
    case Qt::Key_Favorites: return 6;
    case Qt::Key_HomePage: return 7;
    case Qt::Key_VolumeMute: return 8;
    case Qt::Key_VolumeDown: return 9;
    case Qt::Key_VolumeUp: return 10;
    case Qt::Key_MediaNext: return 11;
    case Qt::Key_MediaPrevious: return 12;
    case Qt::Key_MediaStop: return 13;
    case Qt::Key_MediaTogglePlayPause: return 14;
    case Qt::Key_LaunchMail: return 15;
    case Qt::Key_LaunchMedia: return 16;
    case Qt::Key_Launch0: return 17;
    case Qt::Key_Launch1: return 18;
    case Qt::Key_MediaPlay: return 46;
    case Qt::Key_MediaPause: return 47;
    case Qt::Key_MediaRecord: return 48;
    case Qt::Key_AudioForward: return 49;
    case Qt::Key_AudioRewind: return 50;
    case Qt::Key_ChannelUp: return 51;
    case Qt::Key_ChannelDown: return 52;
    default: return 0;
    }
}

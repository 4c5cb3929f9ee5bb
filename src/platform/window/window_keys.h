// Keyboard translation of the main window: toolkit keys to Windows virtual keys, virtual keys and
// application commands to the script class `key`'s codes.
//
// The runtime's key codes were defined over Windows virtual keys, so every toolkit key goes through
// the virtual key it stands for (US layout for the shifted punctuation). Pure tables; no state.
#pragma once

#include <cstdint>

// Virtual keys the window treats specially.
constexpr int32_t kVkControl = 17;
constexpr int32_t kVkMenu = 18;

// The key code of a virtual key, or 0 when the runtime has none for it.
int32_t vk_to_key_code(int32_t virtual_key);
// The key code of a Windows application command number, or 0.
int32_t appcommand_to_key_code(int32_t command);

// The virtual key of a toolkit key (Qt::Key value). keypad: the key came from the numeric keypad.
// native_key is the platform's key symbol (X keysym), which tells the right-hand Ctrl, Alt and
// Windows keys from the left ones; *extended is set for the right-hand Ctrl and Alt (Windows marks
// them as extended keys). 0 when the key has no virtual key.
int32_t toolkit_key_to_vk(int32_t toolkit_key, bool keypad, uint32_t native_key, bool* extended);

// The application command a toolkit key stands for (media and browser keys), or 0.
int32_t toolkit_key_to_appcommand(int32_t toolkit_key);

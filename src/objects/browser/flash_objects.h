// The flash and native_flash script classes. No Flash player exists on this platform, so both
// classes always take the not-installed path: is_flash_installed false, no version, no movie ever
// loads, and every method returns its empty result (0, null, nothing).
//
// Invariants: the first construction of each class logs "Flash is not installed" once for the
// process; nothing else is kept outside the objects. Main thread only.
#pragma once

#include <cstdint>

#include "objects/browser/page_records.h"

extern "C" {
// visobj_2d defaults; filename and version null, both flags false, state 0, volume 1.
void C1__v__PZ5flash(flash* self);
void D1__v__PZ5flash(flash* self);
// The child-window part's defaults, the movie members as for flash, cursor true.
void C1__v__PZ12native_flash(native_flash* self);
void D1__v__PZ12native_flash(native_flash* self);

// No player: loading stores nothing beyond the member the script set.
void on_set_filename__v__PZ5flash(flash* self);
void on_set_volume__v__PZ5flash(flash* self);
void mouse_down__v__PZ5flashiii(flash* self, int32_t x, int32_t y, int32_t button);
void mouse_up__v__PZ5flashiii(flash* self, int32_t x, int32_t y, int32_t button);
void mouse_move__v__PZ5flashiii(flash* self, int32_t x, int32_t y, int32_t button);
void set_var__v__PZ5flashPZ6stringPZ6string(flash* self, string* name, string* value);
void put_vars__v__PZ5flashPZ6string(flash* self, string* text);
uint32_t length__j__PZ5flash(flash* self);
void play__v__PZ5flash(flash* self);
void rewind__v__PZ5flash(flash* self);
void stop__v__PZ5flash(flash* self);
uint32_t tell__j__PZ5flash(flash* self);
void seek__v__PZ5flashj(flash* self, uint32_t frame);
string* call_actionscript__PZ6string__PZ5flashPZ6string(flash* self, string* request);

void on_set_filename__v__PZ12native_flash(native_flash* self);
void on_set_volume__v__PZ12native_flash(native_flash* self);
void on_set_cursor__v__PZ12native_flash(native_flash* self);
void mouse_down__v__PZ12native_flashiii(native_flash* self, int32_t x, int32_t y, int32_t button);
void mouse_up__v__PZ12native_flashiii(native_flash* self, int32_t x, int32_t y, int32_t button);
void mouse_move__v__PZ12native_flashiii(native_flash* self, int32_t x, int32_t y, int32_t button);
void set_var__v__PZ12native_flashPZ6stringPZ6string(native_flash* self, string* name, string* value);
void put_vars__v__PZ12native_flashPZ6string(native_flash* self, string* text);
uint32_t length__j__PZ12native_flash(native_flash* self);
void play__v__PZ12native_flash(native_flash* self);
void rewind__v__PZ12native_flash(native_flash* self);
void stop__v__PZ12native_flash(native_flash* self);
uint32_t tell__j__PZ12native_flash(native_flash* self);
void seek__v__PZ12native_flashj(native_flash* self, uint32_t frame);
string* call_actionscript__PZ6string__PZ12native_flashPZ6string(native_flash* self, string* request);
// The exit step that frees the class's player instance: there never is one, so 0.
int32_t _native_flash_drop();
}

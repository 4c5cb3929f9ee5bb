// The Flash classes on a platform without a Flash player: construction reports the player missing
// once per class, and every operation finds no player window and does nothing.
#include "objects/browser/flash_objects.h"

#include "objects/visual/visual_objects.h"
#include "support/core/error_log.h"

namespace {

// Logs the missing player the first time a class is constructed.
void report_missing_player(bool* reported) {
    if (*reported) return;
    *reported = true;
    log_printf(LOG_WARN, "Flash is not installed");
}

// The movie members of either class: no file, no player version, no player abilities.
template <typename Record>
void init_movie(Record* movie) {
    movie->filename = nullptr;
    movie->installed_flash_version = nullptr;
    movie->is_transparent_available = false;
    movie->is_flash_installed = false;
    movie->state = 0;
    movie->volume = 1.0f;
}

}  // namespace

extern "C" {

void C1__v__PZ5flash(flash* self) {
    static bool reported = false;
    report_missing_player(&reported);
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    init_movie(self);
    self->G_HWNDFLASHPLAYERCONTROL = nullptr;
    self->TEXTURE_CACHE_ENTRY = nullptr;
}

void D1__v__PZ5flash(flash* self) {
    if (self) D1__v__PZ9visobj_2d(&self->base);
}

void C1__v__PZ12native_flash(native_flash* self) {
    static bool reported = false;
    report_missing_player(&reported);
    if (!self) return;
    C1__v__PZ13NATIVE_WINDOW(&self->base);
    // No placement yet: the first one is always applied, even at the origin with no size.
    native_window& w = self->base;
    w.OLD_X = w.OLD_Y = w.OLD_W = w.OLD_H = -1;
    init_movie(self);
    self->cursor = true;
}

void D1__v__PZ12native_flash(native_flash* self) {
    if (self) D1__v__PZ9visobj_2d(&self->base.base);
}

void on_set_filename__v__PZ5flash(flash*) {}
void on_set_volume__v__PZ5flash(flash*) {}
void mouse_down__v__PZ5flashiii(flash*, int32_t, int32_t, int32_t) {}
void mouse_up__v__PZ5flashiii(flash*, int32_t, int32_t, int32_t) {}
void mouse_move__v__PZ5flashiii(flash*, int32_t, int32_t, int32_t) {}
void set_var__v__PZ5flashPZ6stringPZ6string(flash*, string*, string*) {}
void put_vars__v__PZ5flashPZ6string(flash*, string*) {}
uint32_t length__j__PZ5flash(flash*) { return 0; }
void play__v__PZ5flash(flash*) {}
void rewind__v__PZ5flash(flash*) {}
void stop__v__PZ5flash(flash*) {}
uint32_t tell__j__PZ5flash(flash*) { return 0; }
void seek__v__PZ5flashj(flash*, uint32_t) {}
string* call_actionscript__PZ6string__PZ5flashPZ6string(flash*, string*) { return nullptr; }

void on_set_filename__v__PZ12native_flash(native_flash*) {}
void on_set_volume__v__PZ12native_flash(native_flash*) {}
void on_set_cursor__v__PZ12native_flash(native_flash*) {}
void mouse_down__v__PZ12native_flashiii(native_flash*, int32_t, int32_t, int32_t) {}
void mouse_up__v__PZ12native_flashiii(native_flash*, int32_t, int32_t, int32_t) {}
void mouse_move__v__PZ12native_flashiii(native_flash*, int32_t, int32_t, int32_t) {}
void set_var__v__PZ12native_flashPZ6stringPZ6string(native_flash*, string*, string*) {}
void put_vars__v__PZ12native_flashPZ6string(native_flash*, string*) {}
uint32_t length__j__PZ12native_flash(native_flash*) { return 0; }
void play__v__PZ12native_flash(native_flash*) {}
void rewind__v__PZ12native_flash(native_flash*) {}
void stop__v__PZ12native_flash(native_flash*) {}
uint32_t tell__j__PZ12native_flash(native_flash*) { return 0; }
void seek__v__PZ12native_flashj(native_flash*, uint32_t) {}
string* call_actionscript__PZ6string__PZ12native_flashPZ6string(native_flash*, string*) { return nullptr; }
int32_t _native_flash_drop() { return 0; }
}

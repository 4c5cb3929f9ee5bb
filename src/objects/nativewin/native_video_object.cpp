// native_video: owning the player, passing the members on to it, and the transport methods.
#include "objects/nativewin/native_video_object.h"

#include "objects/visual/visual_objects.h"
#include "platform/window/native_children.h"
#include "support/nativemedia/native_media_common.h"

namespace {

NativeMediaCommon* player_of(const native_video* self) { return static_cast<NativeMediaCommon*>(self->MEDIA); }

// Closes and destroys the player with its window.
void drop_player(native_video* self) {
    if (NativeMediaCommon* player = player_of(self)) {
        player->close();
        delete player;
    }
    self->MEDIA = nullptr;
    self->base.HWND = 0;
}

}  // namespace

void native_video_post_end(void* owner) {
    auto* obj = static_cast<object*>(owner);
    if (obj && obj->LAYER && layer_is_live(obj->LAYER)) obj->LAYER->post_complete(obj);
}

extern "C" {

void C1__v__PZ12native_video(native_video* self) {
    if (!self) return;
    C1__v__PZ13NATIVE_WINDOW(&self->base);
    self->filename = nullptr;
    self->MEDIA = nullptr;
    self->state = 0;
    self->volume = 1.0f;
    self->looping = false;
}

void D1__v__PZ12native_video(native_video* self) {
    if (!self) return;
    drop_player(self);
    D1__v__PZ13NATIVE_WINDOW(&self->base);
}

void on_set_filename__v__PZ12native_video(native_video* self) {
    if (!self) return;
    native_window& w = self->base;
    visobj_2d& v = w.base;
    w.OLD_X = w.OLD_Y = w.OLD_W = w.OLD_H = 0;  // the next frame places the new window
    drop_player(self);
    v.native = {0, 0};
    if (self->filename && !string_is_empty(self->filename)) {
        NativeMediaCommon* player =
            create_native_media(string_to_wstring(self->filename), self, native_media_factories());
        if (!player) {
            self->filename = nullptr;
        } else {
            self->MEDIA = player;
            player->owner = self;
            w.OLD_VISIBLE = v.base.visible;
            w.HWND = player->window;
            if (w.HWND)
                if (const NativeChildOps* ops = native_child_ops()) ops->show(w.HWND, v.base.visible);
            player->set_looping(self->looping);
            player->set_volume(self->volume);
            v.native = {static_cast<float>(player->width), static_cast<float>(player->height)};
        }
    }
    visobj_2d_size_default_to_native(&v);
}

void on_set_volume__v__PZ12native_video(native_video* self) {
    if (NativeMediaCommon* player = self ? player_of(self) : nullptr) player->set_volume(self->volume);
}

void on_set_looping__v__PZ12native_video(native_video* self) {
    if (NativeMediaCommon* player = self ? player_of(self) : nullptr) player->set_looping(self->looping);
}

void play__v__PZ12native_video(native_video* self) {
    if (NativeMediaCommon* player = self ? player_of(self) : nullptr) {
        player->play();
        self->state = 1;
    }
}

void stop__v__PZ12native_video(native_video* self) {
    if (NativeMediaCommon* player = self ? player_of(self) : nullptr) {
        player->pause();
        self->state = 2;
    }
}

void rewind__v__PZ12native_video(native_video* self) {
    if (NativeMediaCommon* player = self ? player_of(self) : nullptr) player->set_position(0);
}

void seek__v__PZ12native_videoj(native_video* self, uint32_t milliseconds) {
    if (NativeMediaCommon* player = self ? player_of(self) : nullptr) player->set_position(milliseconds);
}

uint32_t tell__j__PZ12native_video(native_video* self) {
    uint32_t ms = 0;
    NativeMediaCommon* player = self ? player_of(self) : nullptr;
    return player && player->get_position(&ms) == 0 ? ms : 0;
}

uint32_t length__j__PZ12native_video(native_video* self) {
    uint32_t ms = 0;
    NativeMediaCommon* player = self ? player_of(self) : nullptr;
    return player && player->get_length(&ms) == 0 ? ms : 0;
}

}  // extern "C"

// The image_source record: construction, the reload of its picture from the image cache, and the
// captures of windows and of the desktop.
#include "objects/images/image_source_object.h"

#include "objects/gpu/texture_objects.h"

#include "host/assets/asset_caches.h"
#include "platform/window/desktop_screens.h"
#include "platform/window/desktop_windows.h"
#include "platform/window/screen_capture.h"

// Fills an image buffer from a file, a window or the desktop. Each route that gets past its null
// check drops the held picture before trying for a new one, so a failure leaves the buffer empty
// and not showing the previous picture. The property setters all go through image_source_reload,
// and the captures end in image_source_capture_window. A capture leaves filename alone, so
// changing a limit afterwards replaces the shot with the file's picture, or with nothing when no
// name is set.
bool image_source_reload(image_source* self) {
    image_buffer_drop_image(&self->base);
    std::u16string name = string_to_wstring(self->filename);
    if (name.empty()) return false;
    AssetCaches* caches = process_asset_caches();
    if (!caches) return false;
    auto entry = image_cache_get(caches->image_cache, name, self->max_width, self->max_height);
    if (!entry || !caches->image_cache.load_now(entry) || !entry->image()) return false;
    // The cached picture stays with its entry; the buffer gets a copy of its own that it can drop
    // or replace without touching the cache.
    ImageData* copy = image_data_clone(*entry->image());
    if (!copy) return false;
    image_buffer_set_image(&self->base, copy);
    return true;
}

// Window 0 means the desktop, as the from_desktop calls pass it. The rectangle goes to
// screen_capture as given, with no check here.
bool image_source_capture_window(image_source* self, uint64_t window, int32_t x, int32_t y, int32_t width,
                                 int32_t height) {
    image_buffer_drop_image(&self->base);
    ImageData* shot = screen_capture(window, x, y, width, height);
    if (!shot) return false;
    image_buffer_set_image(&self->base, shot);
    return true;
}

namespace {

// The window of that class and title, or 0.
DesktopWindow find_window(const string* class_name, const string* title) {
    return desktop_window_find(string_to_utf8(class_name), string_to_utf8(title));
}

}  // namespace

extern "C" {

void C1__v__PZ12image_source(image_source* self) {
    if (!self) return;
    image_buffer_construct(&self->base);
    self->filename = nullptr;
    self->max_width = 0;
    self->max_height = 0;
}

void D1__v__PZ12image_source(image_source* self) {
    if (self) image_buffer_destroy(&self->base);
}

void on_set_filename__v__PZ12image_source(image_source* self) {
    // The result is not passed on: after a failed load the only sign is a buffer without a
    // picture.
    if (self) image_source_reload(self);
}

// Each limit reloads by itself: from 0 and 0, setting width 200 and then height 100 asks the cache
// for (200, 0) and then (200, 100).
void on_set_max_width__v__PZ12image_source(image_source* self) {
    if (self) image_source_reload(self);
}

void on_set_max_height__v__PZ12image_source(image_source* self) {
    if (self) image_source_reload(self);
}

}  // extern "C"

extern "C" {

bool from_hwnd__b__PZ12image_sourcePZ6stringPZ6string(image_source* self, const string* class_name,
                                                      const string* title) {
    if (!self) return false;
    DesktopWindow window = find_window(class_name, title);
    int32_t width = 0, height = 0;
    if (!window || !desktop_window_size(window, &width, &height)) {
        // The capture helper is not reached on this path, so the old picture has to be dropped
        // here.
        image_buffer_drop_image(&self->base);
        return false;
    }
    return image_source_capture_window(self, window, 0, 0, width, height);
}

bool from_hwnd__b__PZ12image_sourcePZ6stringPZ6stringiiii(image_source* self, const string* class_name,
                                                          const string* title, int32_t x, int32_t y, int32_t width,
                                                          int32_t height) {
    if (!self) return false;
    DesktopWindow window = find_window(class_name, title);
    if (!window) {
        image_buffer_drop_image(&self->base);
        return false;
    }
    return image_source_capture_window(self, window, x, y, width, height);
}

bool from_desktop__b__PZ12image_source(image_source* self) {
    if (!self) return false;
    DesktopScreen screen;
    if (!find_desktop_screen(u"", &screen)) {
        image_buffer_drop_image(&self->base);
        return false;
    }
    // The work area may start away from (0, 0), so its origin is passed along with its size.
    return image_source_capture_window(self, 0, screen.work_x, screen.work_y, screen.work_width, screen.work_height);
}

bool from_desktop__b__PZ12image_sourceiiii(image_source* self, int32_t x, int32_t y, int32_t width, int32_t height) {
    return self && image_source_capture_window(self, 0, x, y, width, height);
}

bool to_texture__b__PZ12image_sourcePZ10texture_2d(image_source* self, texture_2d* texture) {
    // The pixel test must come before IMAGE_OUT is read, as the buffer may hold no picture after a
    // failed load or capture.
    if (!self || !texture || !image_buffer_has_pixels(&self->base)) return false;
    const ImageData* picture = self->base.IMAGE_OUT;
    return texture_2d_from_image_source(texture, picture->pixels, 0, 0, picture->width, picture->height);
}

}  // extern "C"

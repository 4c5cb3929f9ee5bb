/*
 * Fills a TUNING with its defaults and passes its loader delays to an installed handler. Both
 * setters run the same helper, which sends the two current members as a pair, so changing one
 * delay repeats the other unchanged. The constructor writes the members directly and calls no
 * handler, so the defaults are not announced. Installing a handler does not send earlier
 * assignments either; the next setter call does.
 */
#include "objects/system/tuning_object.h"

#include <atomic>

#include "support/core/library_globals.h"

namespace {

std::atomic<AssetLoaderDelaysHandler> g_delays_handler{nullptr};

void apply_loader_delays(TUNING* self) {
    if (!self) return;
    if (AssetLoaderDelaysHandler handler = g_delays_handler.load())
        handler(self->async_delay_when_empty, self->async_delay_between_requests);
}

}  // namespace

void set_asset_loader_delays_handler(AssetLoaderDelaysHandler handler) { g_delays_handler.store(handler); }

extern "C" {

void C1__v__PZ6TUNING(TUNING* self) {
    if (!self) return;
    self->base.NAMEREF = -1;
    self->base.LAYER = current_layer();
    self->base.type = TYPE_TUNING;
    self->async_delay_when_empty = 250;
    self->async_delay_between_requests = 0;
    self->reclaim_in_frames = 250;
    self->enable_gc_in_frames = -1;
    self->ignore_raw_mouse_events = false;
    self->start_with_gc_disabled = false;
    self->use_mipmapping = true;
    self->touch_events_per_frame_limit = 0;
    self->audio_stream_buffer_size = 16384;
    self->audio_number_of_dsp_buffers = 4;
}

void on_set_async_delay_when_empty__v__PZ6TUNING(TUNING* self) { apply_loader_delays(self); }

void on_set_async_delay_between_requests__v__PZ6TUNING(TUNING* self) { apply_loader_delays(self); }

}  // extern "C"

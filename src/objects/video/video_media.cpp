// The shared pieces of the movie and camera classes: back end and region release, native size, the
// retry pause of failed opens and the draw step.
#include "objects/video/video_media.h"

#include <algorithm>
#include <unordered_map>

#include "host/layer/quorel_layer.h"
#include "objects/images/image_objects.h"
#include "support/core/clock.h"
#include "support/video/media_common.h"

namespace {

constexpr uint32_t kFirstRetryPause = 250;
constexpr uint32_t kLongestRetryPause = 8000;

struct RetryState {
    uint32_t next_try;  // millisecond clock
    uint32_t pause;
};

// Keyed by the owning object; entries are removed on success, on a new open and on destruction.
std::unordered_map<const void*, RetryState>& retries() {
    static std::unordered_map<const void*, RetryState> table;
    return table;
}

// The fill callback of a movie or camera region: the back end's current pixels.
const void* media_pixels(void* data) {
    const auto* media = static_cast<const MediaCommon*>(data);
    return media ? media->pixels : nullptr;
}

// Whether the region was made for an image of this kind and size.
bool region_fits(const TextureRegion& region, const MediaCommon& media) {
    return static_cast<uint32_t>(region.kind) == media.kind && region.width == media.width &&
           region.height == media.height;
}

void post_complete(object* owner) {
    if (owner && layer_is_live(owner->LAYER)) owner->LAYER->post_complete(owner);
}

}  // namespace

void media_drop(MediaCommon** media, TextureRegion** region) {
    if (region && *region) {
        region_free(*region);
        *region = nullptr;
    }
    if (*media) {
        (*media)->release_hook();
        delete *media;
        *media = nullptr;
    }
}

void media_set_native(vec2* native, const MediaCommon* media, visobj_2d* visual) {
    *native = media ? vec2{static_cast<float>(media->width), static_cast<float>(media->height)} : vec2{0, 0};
    if (visual) visobj_2d_size_default_to_native(visual);
}

bool media_retry_due(const void* owner) {
    auto found = retries().find(owner);
    return found == retries().end() || static_cast<int32_t>(milliseconds() - found->second.next_try) >= 0;
}

void media_retry_failed(const void* owner) {
    auto [entry, fresh] = retries().try_emplace(owner, RetryState{0, kFirstRetryPause});
    if (!fresh) entry->second.pause = std::min(entry->second.pause * 2, kLongestRetryPause);
    entry->second.next_try = milliseconds() + entry->second.pause;
}

void media_retry_forget(const void* owner) {
    retries().erase(owner);
}

int32_t media_draw(object* owner, const MediaView& view) {
    MediaCommon* media = *view.media;
    media->update();
    if (media->ended) {
        post_complete(owner);
        media->ended = false;
    }
    if (!media->pixels || media->width <= 0 || media->height <= 0) return -1;

    TextureManager* manager = process_texture_manager();
    if (!manager) return -1;
    if (*view.region && !region_fits(**view.region, *media)) {  // the source changed its picture size
        manager->free_region(*view.region);
        *view.region = nullptr;
    }
    if (!*view.region) {
        uint32_t flags = 0;
        if (media->texture_option_a()) flags |= kRegionFlipV;
        if (media->texture_option_b()) flags |= kRegionFlipH;
        *view.region = manager->allocate_region(media->kind, flags, media->width, media->height, media_pixels, media);
        if (!*view.region) return -1;
        *view.frame_updated = media->frame_stamp;  // a new region is filled whatever the stamp
    }
    TextureRegion* region = *view.region;
    if (media->frame_stamp > *view.frame_updated) {
        *view.frame_updated = media->frame_stamp;
        region->needs_fill = true;
    }
    if (manager->prepare_region(region) != 0 || !region->page) return -1;
    // The quad is the plain image's: only the visual part of the record is read for it.
    const bool mipmaps = (region->page->flags & kRegionMipmaps) != 0;
    return image_write_geometry(reinterpret_cast<image*>(view.visual), ImageGeometry::PLAIN, region->uv,
                                region->page->texture, mipmaps)
                   ? 0
                   : -1;
}

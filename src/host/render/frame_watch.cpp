#include "host/render/frame_watch.h"

#include "platform/window/window_manager.h"
#include "renderers/watching_renderer.h"

bool FrameWatch::frame_differs(Renderer& device, uint64_t window_state, const FrameActivity& activity,
                               const std::function<void()>& passes) {
    const bool quiet = known_ && start_frames_left_ == 0 && unchanged_frames_ >= kRestFrames && !activity.tweens &&
                       activity.deliveries == watched_deliveries_ && device.device_changes == shown_changes_ &&
                       window_state == shown_window_ && activity.now_ms - watched_ms_ < kRestWatchMs;
    if (quiet) return false;
    watched_deliveries_ = activity.deliveries;
    watched_ms_ = activity.now_ms;
    WatchingRenderer watching(device);
    set_drawing_stand_in(&watching);
    passes();
    set_drawing_stand_in(nullptr);
    watched_digest_ = watching.digest();
    const uint64_t previous_coarse = watched_coarse_;
    watched_coarse_ = watching.coarse_digest();
    watched_window_ = window_state;
    // A change the device counted while the passes ran (a picture an object's draw step uploaded)
    // counts for this frame as well.
    // A window that just took another size or was exposed may not take the first frames presented to
    // it (the drawable follows the window system's answer a frame or more later), as one just shown.
    if (known_ && window_state != shown_window_) start_frames_left_ = kStartFrames;
    const bool starting = start_frames_left_ > 0;
    if (starting) --start_frames_left_;
    // While tweens run, what they move is drawn when it reaches other pixels, and once more exactly
    // when it has stayed on the same pixels for kSettleFrames (a tween that ended while another
    // runs on); without tweens every frame is drawn exactly as its passes draw it.
    coarse_still_frames_ = watched_coarse_ == previous_coarse ? coarse_still_frames_ + 1 : 0;
    const bool exact_differs = watched_digest_ != shown_digest_;
    const bool drawing_differs = !activity.tweens ? exact_differs
                                                  : watched_coarse_ != shown_coarse_ ||
                                                            (coarse_still_frames_ == kSettleFrames && exact_differs);
    const bool differs = !known_ || starting || drawing_differs || device.device_changes != shown_changes_ ||
                         window_state != shown_window_;
    unchanged_frames_ = differs ? 0 : unchanged_frames_ + 1;
    return differs;
}

void FrameWatch::draw(Renderer& device, const std::function<void()>& passes) {
    WatchingRenderer watching(device, WatchingRenderer::Watch::forwarding);
    set_drawing_stand_in(&watching);
    passes();
    set_drawing_stand_in(nullptr);
    drawn_digest_ = watching.digest();
    drawn_coarse_ = watching.coarse_digest();
}

void FrameWatch::presented(const Renderer& device) {
    known_ = true;
    shown_digest_ = drawn_digest_;
    shown_coarse_ = drawn_coarse_;
    shown_window_ = watched_window_;
    shown_changes_ = device.device_changes;
}

uint64_t window_frame_state(const WindowManager& window) {
    return static_cast<uint64_t>(static_cast<uint16_t>(window.client_width)) << 48 ^
           static_cast<uint64_t>(static_cast<uint16_t>(window.client_height)) << 32 ^
           static_cast<uint64_t>(static_cast<uint16_t>(window.resizes)) << 16 ^ static_cast<uint16_t>(window.exposes);
}

// FrameWatch: tells a window frame that would show what the window already shows from one that
// would not, so that a scene at rest costs its passes' walk and not a drawn and presented frame.
//
// The passes of a frame run first into a WatchingRenderer standing in for the device; the frame
// differs from the last presented one when the digest of their drawing calls differs from that of
// the calls the device was given for it (a drawn frame's passes run into the device through a
// forwarding WatchingRenderer, so what a pass changed while it ran - a layout it settled, a picture
// it made - counts as the device drew it), when the device counted a change since (texture
// contents, device state set outside the passes), or when the window state differs (its size, an
// expose). Both digests start with what the device takes from its drawable. Whatever moves - an object's property, a tween,
// a text, a new picture of a video, an object or a layer added, removed or hidden, a camera - reaches
// the drawing calls, so nothing is to be told to the watch. While a tween runs, a frame whose
// geometry covers the same pixels as the one shown (the watching renderer's coarse digest: a strip
// gliding a fraction of a pixel a frame) is not drawn until it reaches other pixels or has stayed
// on them for kSettleFrames; once no tween runs the exact digest decides, so the scene at rest is
// shown exactly.
//
// At rest the watch itself is spared: once kRestFrames frames in a row showed no change, a frame
// is watched only when something happened that may change the scene - events other than ticks
// delivered (input, timers, messages: the activity count moved), tweens running, a device change,
// another window state - or when kRestWatchMs passed since the last watch, which bounds how late a
// change nothing announced (a script's on_tick, a picture that finished loading) is drawn. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>

class Renderer;
class WindowManager;

// What happened before a frame that may have changed the scene.
struct FrameActivity {
    uint64_t deliveries = 0;  // events other than ticks delivered so far, every layer together
    bool tweens = false;      // a tween is running
    double now_ms = 0;        // the frame's time
};

class FrameWatch {
public:
    static constexpr int kRestFrames = 30;
    // Frames drawn whatever they show after a new start (a window just shown, a renderer just
    // made) and after a window change (another size, an expose): the first ones presented may reach
    // a window the window system has not mapped yet, or a drawable of the size before.
    static constexpr int kStartFrames = 10;
    // Frames a tween's scene stays on the same pixels before it is drawn exactly once more.
    static constexpr int kSettleFrames = 8;
    static constexpr double kRestWatchMs = 250;

    // Runs the passes with the stand-in as the active renderer (the device stays reachable through
    // device_renderer()), unless the scene rests and nothing happened, and answers whether their
    // frame is to be drawn. Until a frame was presented every frame is.
    bool frame_differs(Renderer& device, uint64_t window_state, const FrameActivity& activity,
                       const std::function<void()>& passes);
    // Runs the passes into the device (begun by the caller), watching what they draw on the way.
    void draw(Renderer& device, const std::function<void()>& passes);
    // The frame draw last drew was presented: the frames after it compare with what the device drew,
    // and with the device's change count as it is now.
    void presented(const Renderer& device);
    // The next frame is drawn, whatever its passes draw (presenting failed, the device was lost).
    void forget() { known_ = false; }
    // Starts again: the next kStartFrames frames are drawn, whatever their passes draw.
    void restart() {
        forget();
        start_frames_left_ = kStartFrames;
    }

private:
    bool known_ = false;
    uint64_t shown_digest_ = 0, shown_changes_ = 0, shown_window_ = 0;
    uint64_t shown_coarse_ = 0, watched_coarse_ = 0;
    uint64_t watched_digest_ = 0, watched_window_ = 0, watched_deliveries_ = 0;
    uint64_t drawn_digest_ = 0, drawn_coarse_ = 0;
    double watched_ms_ = 0;
    int unchanged_frames_ = 0;
    int start_frames_left_ = 0;
    int coarse_still_frames_ = 0;
};

// The window's part of a frame's state: its client size and its counts of exposes and of sizes the
// window system gave it.
uint64_t window_frame_state(const WindowManager& window);

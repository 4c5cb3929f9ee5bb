// FakeCapture: a capture provider for tests, with named devices that deliver solid-colour frames at
// the requested size (their default 32 × 24) whenever the test pushes one. Installed for its scope.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/posix/videokit/capture.h"

// Registers itself as the provider videokit asks for devices and serves frames from a single
// colour slot. A test thread fills the slot with push_frame and a reader blocked in a Device's
// read_frame takes it, both under mutex_ with ready_ as the signal. Devices report back through
// the public counters of their owner, so the FakeCapture must outlive the devices it opened. Its
// destructor sets the provider to null.
class FakeCapture : public videokit::CaptureProvider {
public:
    explicit FakeCapture(std::vector<std::u16string> names) : names_(std::move(names)) {
        videokit::set_capture_provider(this);
    }
    ~FakeCapture() override { videokit::set_capture_provider(nullptr); }

    std::vector<std::u16string> device_names() override { return names_; }

    // Width and height fall back separately, so a request of 0 × 480 gives 32 × 480. A refused or
    // out-of-range open leaves opened_indices unchanged.
    std::unique_ptr<videokit::CaptureDevice> open(size_t index, int32_t width, int32_t height) override {
        if (index >= names_.size() || refuse_open) return nullptr;
        opened_indices.push_back(index);
        return std::make_unique<Device>(this, width > 0 ? width : 32, height > 0 ? height : 24);
    }

    // Makes the next read of a started device deliver a frame of this BGR colour.
    void push_frame(uint8_t b, uint8_t g, uint8_t r) {
        // There is one slot and no queue: a second push before a read replaces the first colour.
        std::lock_guard<std::mutex> lock(mutex_);
        pending_[0] = b;
        pending_[1] = g;
        pending_[2] = r;
        has_pending_ = true;
        ready_.notify_all();
    }

    std::vector<size_t> opened_indices;
    bool refuse_open = false;
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
    std::atomic<int> frames_read{0};

private:
    class Device : public videokit::CaptureDevice {
    public:
        Device(FakeCapture* owner, int32_t w, int32_t h) : owner_(owner), width_(w), height_(h) {}
        int32_t width() const override { return width_; }
        int32_t height() const override { return height_; }
        int32_t frame_rate() const override { return 30; }
        bool start() override {
            ++owner_->started;
            return true;
        }
        void stop() override { ++owner_->stopped; }
        bool read_frame(videokit::VideoFrame* frame, int32_t timeout_ms) override {
            std::unique_lock<std::mutex> lock(owner_->mutex_);
            // The predicate makes a frame pushed before this call count at once. On timeout the
            // caller's frame stays untouched.
            if (!owner_->ready_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                         [this] { return owner_->has_pending_; }))
                return false;
            // Clearing the flag under the lock gives each push to one reader only.
            owner_->has_pending_ = false;
            // Three bytes per pixel without row padding: 32 × 24 takes 2304 bytes.
            frame->pixels.resize(static_cast<size_t>(width_) * height_ * 3);
            for (size_t i = 0; i < frame->pixels.size(); i += 3) {
                frame->pixels[i] = owner_->pending_[0];
                frame->pixels[i + 1] = owner_->pending_[1];
                frame->pixels[i + 2] = owner_->pending_[2];
            }
            frame->width = width_;
            frame->height = height_;
            ++owner_->frames_read;
            return true;
        }

    private:
        FakeCapture* owner_;
        int32_t width_, height_;
    };

    std::vector<std::u16string> names_;
    std::mutex mutex_;
    std::condition_variable ready_;
    uint8_t pending_[3] = {0, 0, 0};
    bool has_pending_ = false;
};

// The capture provider switch and the capture stream's reader thread.
#include "platform/posix/videokit/capture.h"

#include <atomic>
#include <cassert>

namespace videokit {

namespace {

std::atomic<CaptureProvider*> g_installed{nullptr};

}  // namespace

CaptureProvider& capture_provider() {
    CaptureProvider* installed = g_installed.load();
    return installed ? *installed : v4l2_capture_provider();
}

void set_capture_provider(CaptureProvider* provider) {
    g_installed.store(provider);
}

CaptureStream::CaptureStream(std::unique_ptr<CaptureDevice> device) : device_(std::move(device)) {
    assert(device_);
}

CaptureStream::~CaptureStream() {
    stop();
}

bool CaptureStream::start() {
    if (running_) return true;
    if (!device_->start()) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = false;
    }
    reader_ = std::thread([this] { run(); });
    running_ = true;
    return true;
}

void CaptureStream::stop() {
    if (!running_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    if (reader_.joinable()) reader_.join();
    device_->stop();
    running_ = false;
}

bool CaptureStream::take_frame(VideoFrame* frame) {
    assert(frame);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fresh_) return false;
    std::swap(frame->pixels, latest_.pixels);
    frame->width = latest_.width;
    frame->height = latest_.height;
    frame->time_ms = latest_.time_ms;
    fresh_ = false;  // latest_ now holds the consumer's old buffer, which the reader reuses next
    return true;
}

void CaptureStream::run() {
    VideoFrame incoming;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
        }
        if (!device_->read_frame(&incoming, 100)) continue;
        incoming.time_ms = steady_milliseconds();
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(latest_, incoming);  // a frame nobody took is overwritten next round
        fresh_ = true;
    }
}

}  // namespace videokit

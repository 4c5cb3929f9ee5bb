// MediaWebcam: the camera back end over the video kit's capture stream.
#include "support/video/media_webcam.h"

#include "support/core/error_log.h"

// Shows a camera's picture as an image, publishing a frame whenever the capture stream has one
// ready at an update. The factory finds the device by exact name, opens it and wraps it in a
// stream the new object owns. Play and stop control that stream until close drops it for good;
// from then on update takes nothing and play and stop answer -1.
MediaWebcam::MediaWebcam(std::unique_ptr<videokit::CaptureStream> stream, int32_t index)
    : stream_(std::move(stream)), device_index_(index) {
    frame_rate = stream_->device().frame_rate();
    if (init(IMAGE_BGR, stream_->device().width(), stream_->device().height())) fill(0x000000FF);
}

MediaWebcam::~MediaWebcam() {
    // After an earlier close this finds no stream and returns without logging again.
    close();
}

int32_t MediaWebcam::update() {
    if (stream_ && stream_->take_frame(&incoming_)) publish_frame(&incoming_, IMAGE_BGR);
    return 0;
}

int32_t MediaWebcam::play() {
    state = 1;
    if (!stream_ || !stream_->start()) {
        log_printf(LOG_WARN, "Run failed, hr=%08x.", 0x80004005u);
        return -1;
    }
    return 0;
}

int32_t MediaWebcam::stop() {
    state = 2;
    if (!stream_) return -1;
    stream_->stop();
    return 0;
}

int32_t MediaWebcam::close() {
    if (!stream_) return -1;
    log_printf(LOG_INFO, "Freeing Grabber Callback.");
    stream_.reset();  // joins the reader, then closes the device
    return 0;
}

int32_t MediaWebcam::set_volume(float) {
    // Nothing is stored, so volume keeps its initial 1.0.
    return 0;
}

std::vector<std::u16string> webcam_device_list() {
    return videokit::capture_provider().device_names();
}

MediaWebcam* create_webcam_source(const std::u16string& name, int32_t width, int32_t height, bool) {
    videokit::CaptureProvider& provider = videokit::capture_provider();
    const std::vector<std::u16string> names = provider.device_names();
    size_t index = 0;
    while (index < names.size() && names[index] != name) ++index;
    // Reaching the end means no name matched; among duplicate names the first one wins.
    if (index == names.size()) return nullptr;
    log_printf(LOG_INFO, "Setting up device %i.", static_cast<int>(index));
    std::unique_ptr<videokit::CaptureDevice> device = provider.open(index, width < 0 ? 0 : width, height < 0 ? 0 : height);
    // A device reporting no picture size is refused too, and its unique_ptr destroys it on return.
    if (!device || device->width() <= 0 || device->height() <= 0) {
        log_printf(LOG_WARN, "Unable to find specified video device.");
        return nullptr;
    }
    log_printf(LOG_INFO, "Device %i is ready.", static_cast<int>(index));
    return new MediaWebcam(std::make_unique<videokit::CaptureStream>(std::move(device)), static_cast<int32_t>(index));
}

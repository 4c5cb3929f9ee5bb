/*
 * Decodes one JPEG picture per call: decode() opens the codec on first use, copies the bytes into
 * a padded buffer and runs them through the codec's send and receive calls. The picture returned
 * stays owned by the decoder. A failed opening is remembered, so later calls give null without
 * trying again.
 */
#include "platform/posix/videokit/mjpeg_decoder.h"

#include "platform/posix/videokit/ffmpeg_log.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace videokit {

MjpegDecoder::~MjpegDecoder() {
    av_packet_free(&packet_);
    av_frame_free(&picture_);
    avcodec_free_context(&codec_);
}

bool MjpegDecoder::open() {
    if (codec_) return true;
    if (unavailable_) return false;
    quiet_ffmpeg_once();
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    codec_ = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    picture_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (codec_) codec_->thread_count = 1;  // one picture at a time, handed out at once
    if (!codec_ || !picture_ || !packet_ || avcodec_open2(codec_, decoder, nullptr) < 0) {
        avcodec_free_context(&codec_);
        unavailable_ = true;
        return false;
    }
    return true;
}

const AVFrame* MjpegDecoder::decode(const uint8_t* data, size_t length) {
    // The upper limit keeps length within int for the packet size set below.
    if (!data || length < 4 || length > (1u << 30) || !open()) return nullptr;
    padded_.assign(data, data + length);
    // Growing after the copy zeroes just the padding; the packet's size leaves the padding out.
    padded_.resize(length + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    packet_->data = padded_.data();
    packet_->size = static_cast<int>(length);
    if (avcodec_send_packet(codec_, packet_) < 0) return nullptr;
    av_frame_unref(picture_);
    if (avcodec_receive_frame(codec_, picture_) < 0) return nullptr;
    return picture_;
}

}  // namespace videokit

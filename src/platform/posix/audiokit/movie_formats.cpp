// The decoding library's answers about MPEG-4 movies.
#include "platform/posix/audiokit/movie_formats.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace audiokit {

bool can_read_mpeg4_movies() {
    return av_find_input_format("mov") != nullptr && avcodec_find_decoder(AV_CODEC_ID_H264) != nullptr &&
           avcodec_find_decoder(AV_CODEC_ID_AAC) != nullptr;
}

}  // namespace audiokit

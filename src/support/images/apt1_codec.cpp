// The APT1 codec is not built yet: every stream fails to decode and nothing is encoded, so package
// images report their failure path.
#include "support/images/apt1_codec.h"

ImageData* apt_decode(const uint8_t* /*bytes*/, size_t /*length*/, float* /*quality*/) { return nullptr; }

std::vector<uint8_t> apt_encode(const ImageData& /*image*/, float /*quality*/) { return {}; }

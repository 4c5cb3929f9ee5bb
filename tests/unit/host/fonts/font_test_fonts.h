// The fonts committed beside the tests, so that metrics do not depend on the machine's fonts: an
// upright monospaced face and its oblique (italic-flagged) companion, which lacks some characters of
// the upright one (U+01DE among them).
#pragma once

#include <string>

#include "support/core/text_codecs.h"

inline std::u16string upright_font_path() {
    return utf8_string_to_wide(QUOREL_TEST_DATA_DIR "/data/fonts/DejaVuSansMono.ttf");
}
inline std::u16string oblique_font_path() {
    return utf8_string_to_wide(QUOREL_TEST_DATA_DIR "/data/fonts/DejaVuSansMono-Oblique.ttf");
}

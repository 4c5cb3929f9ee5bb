// QuicktimeInit: the process-wide start-up of the MPEG-4 movie path that the MPEG-4 audio back end,
// the movie sources and the movie players share. Movies are read by the decoding library, so the
// start-up only checks that the library reads the MPEG-4 family and reports a version level that
// all its users accept.
//
// Invariant: made once, on first use, on the main thread; usable and version never change after.
#pragma once

#include <cstdint>

#include "support/core/singleton.h"

class QuicktimeInit : public Singleton<QuicktimeInit> {
public:
    // The level reported when the library serves: 7.0 (major digit in bits 24 to 27, minor digit in
    // bits 20 to 23).
    static constexpr int32_t kServedVersion = 0x07000000;

    // Logs the start-up, checks the library and sets usable and version.
    QuicktimeInit();
    ~QuicktimeInit();

    bool usable = false;
    int32_t version = 0;
};

// The MPEG-4 movie start-up: with the decoding library present it is usable at the 7.0 level that its
// users need (the 6.0 and 7.0 warnings stay silent), and the process makes it once.
#include <gtest/gtest.h>

#include "helpers/log_capture.h"
#include "support/audio/quicktime_init.h"

TEST(QuicktimeStartUp, UsableAtTheLevelItsUsersNeedAndMadeOnce) {
    LogCapture log;
    QuicktimeInit made;
    EXPECT_TRUE(made.usable);
    EXPECT_GE(made.version >> 16, 0x0700);
    EXPECT_TRUE(log.contains("QuickTime 7.0"));
    EXPECT_FALSE(log.contains("or higher is"));
    EXPECT_EQ(QuicktimeInit::instance(), QuicktimeInit::instance());
}

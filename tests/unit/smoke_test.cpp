/*
 * Passes once the test binary starts and one info-level log_printf returns 1.
 */
#include <gtest/gtest.h>
#include "support/error_log.h"
TEST(Smoke, Loads) { EXPECT_EQ(log_printf(LOG_INFO, ""), 1); }

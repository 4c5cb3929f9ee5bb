// ScopedTimeZone: runs the C library's local-time functions under one tz database zone while alive,
// then restores the previous TZ setting.
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // Whether the tz database has the zone (package tzdata).
    static bool available(const std::string& zone) {
        return std::filesystem::exists("/usr/share/zoneinfo/" + zone);
    }

private:
    std::optional<std::string> previous_;
};

// Skips the test when the zone is missing from the tz database.
#define SKIP_WITHOUT_ZONE(zone) \
    if (!ScopedTimeZone::available(zone)) GTEST_SKIP() << "tz database lacks " << (zone) << " (package tzdata)"

// The machine's power state: batteries and mains.
#pragma once

#include <cstdint>

struct PowerStatus {
    int32_t battery_percent = -1;  // charge of the batteries, -1 when unknown or none
    int32_t seconds_left = -1;     // -1 unknown
    int32_t seconds_full = -1;     // -1 unknown
    bool charging = false;
    bool on_battery = false;       // a battery exists and no mains supply is online
};

// Reads the power state; false (and the defaults) when the system reports nothing.
bool read_power_status(PowerStatus* status);

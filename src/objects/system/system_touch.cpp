// SYSTEM's touch reporting methods: forwarded to the runtime's touch driver when there is one.
#include "objects/system/system_touch.h"

#include <atomic>

#include "platform/window/touch_manager.h"

namespace {

std::atomic<TouchManagerQuery> g_touch_query{nullptr};

// The runtime's touch driver through the installed query; null without either.
TouchManager* touch_driver() {
    TouchManagerQuery query = g_touch_query.load();
    return query ? query() : nullptr;
}

}  // namespace

void set_touch_manager_query(TouchManagerQuery query) { g_touch_query.store(query); }

extern "C" {

void set_touch_reporting_mode__v__PZ6SYSTEMi(SYSTEM*, int32_t mode) {
    if (TouchManager* driver = touch_driver()) driver->set_reporting_mode(mode);
}

void set_touch_mode__v__PZ6SYSTEMi(SYSTEM* self, int32_t mode) __attribute__((alias("set_touch_reporting_mode__v__PZ6SYSTEMi")));

void restore_touch_reporting_mode__v__PZ6SYSTEM(SYSTEM*) {
    if (TouchManager* driver = touch_driver()) driver->restore_reporting_mode();
}

void restore_touch_mode__v__PZ6SYSTEM(SYSTEM* self) __attribute__((alias("restore_touch_reporting_mode__v__PZ6SYSTEM")));

}  // extern "C"

// The base driver: a device without reporting modes that takes no toolkit touch input.
#include "platform/window/touch_manager.h"

int32_t TouchManager::set_reporting_mode(int32_t) { return -1; }

int32_t TouchManager::restore_reporting_mode() { return -1; }

std::string TouchManager::tag() const { return std::string(); }

bool TouchManager::handle_touch_points(const TouchPoint*, size_t) { return false; }

bool TouchManager::handle_gesture(int32_t, int32_t, int32_t) { return false; }

int32_t TouchManager::attach(WindowManager*) { return -1; }

int32_t TouchManager::detach(WindowManager*) { return -1; }

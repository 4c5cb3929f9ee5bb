// The arguments each event kind passes to its handlers, after the target object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The argument type ids of the event kind's handlers (without the target); empty for the kinds
// that pass nothing further and for unknown kinds.
std::vector<int32_t> event_argument_types(const std::string& kind);

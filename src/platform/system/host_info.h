// Facts about the machine the process runs on.
#pragma once

#include <string>

// The machine's host name; "Unknown" when it cannot be read.
std::u16string computer_name();

// True when the machine has a route to other networks: a default route on an interface that is up.
bool is_internet_connected();

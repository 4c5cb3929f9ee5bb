// Facts about the machine the process runs on.
#pragma once

#include <string>

// The machine's host name; "Unknown" when it cannot be read.
std::u16string computer_name();

// True when the machine has a route to other networks: a default route on an interface that is up.
// The environment variable QUOREL_ONLINE, read at each call, overrides the machine's answer: "1"
// answers true and "0" false (tests and offline runs decide it so); any other value asks the machine.
bool is_internet_connected();

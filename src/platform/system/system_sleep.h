// Asking the system to suspend to memory or to hibernate.
#pragma once

// Asks the system's session manager to suspend (or hibernate) now, without asking the user for
// permission. True when the request was accepted; false when there is no session manager to ask,
// it refused, or the system cannot sleep that way. The call returns before the machine sleeps.
bool request_system_sleep(bool hibernate);

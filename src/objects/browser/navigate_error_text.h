// The message a failed navigation raises with on_error: the text for an HTTP status code or for one
// of the web view's navigation failures.
#pragma once

#include <cstdint>

// The text for the code (HTTP statuses 400..505, WebNavigationError values); "Unknown error" for
// any other code. Never null.
const char* navigate_error_text(int32_t code);

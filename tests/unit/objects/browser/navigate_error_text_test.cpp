// The texts failed navigations raise: the HTTP statuses and the failures that are not HTTP answers
// each have their fixed text, and any other code reads "Unknown error".
#include <gtest/gtest.h>

#include "objects/browser/navigate_error_text.h"
#include "platform/window/web_view.h"

namespace {

TEST(NavigateErrorText, EachCodeHasItsText) {
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {404, "404 The server has not found anything matching the requested URI."},
        {400, "400 The request could not be processed by the server due to invalid syntax."},
        {503, "503 The service is temporarily overloaded."},
        {449, "449 The request should be retried after doing the appropriate action."},
        {WEB_ERROR_HOST_NOT_FOUND, "The server or proxy was not found."},
        {WEB_ERROR_CONNECT_FAILED, "The attempt to connect to the Internet has failed."},
        {WEB_ERROR_BAD_URL, "The URL could not be parsed."},
        {WEB_ERROR_ABORTED, "Binding was terminated."},
        {200, "Unknown error"},
        {416, "Unknown error"},
        {WEB_ERROR_UNKNOWN, "Unknown error"},
        {0, "Unknown error"},
    };
    for (const auto& c : cases) EXPECT_STREQ(navigate_error_text(c.code), c.text) << c.code;
}

}  // namespace

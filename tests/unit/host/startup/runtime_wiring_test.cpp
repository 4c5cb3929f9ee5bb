// The wired runtime formats dates in the locale of the SYSTEM object the program was given.
#include "host/startup/runtime_wiring.h"

#include <gtest/gtest.h>

#include <locale.h>

#include "host/startup/quorel_context.h"
#include "objects/system/system_object.h"
#include "support/core/text_codecs.h"
#include "support/time/datetime.h"
#include "support/time/datetime_format.h"

namespace {

TEST(RuntimeWiring, DatesFollowTheSystemObjectsLocale) {
    wire_runtime();
    QuorelContext* context = QuorelContext::instance();
    object* previous = context->system;
    SYSTEM system{};
    context->system = &system.base;
    int64_t new_year = date__Z8datetime__iii(2024, 1, 1);  // a Monday

    system.locale_info.LCID = 0x0409;
    std::string english = wide_to_utf8_string(format_datetime_pattern(new_year, 1));
    system.locale_info.LCID = 0;  // a locale name the table does not know
    std::string unknown = wide_to_utf8_string(format_datetime_pattern(new_year, 1));
    system.locale_info.LCID = 0x0407;
    std::string german = wide_to_utf8_string(format_datetime_pattern(new_year, 1));
    std::string german_short = wide_to_utf8_string(format_datetime_pattern(new_year, 29));
    context->system = previous;

    EXPECT_EQ(english, "Monday, January 1, 2024");
    EXPECT_EQ(unknown, english);
    locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    if (!de) GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated (tools/bootstrap)";
    freelocale(de);
    EXPECT_EQ(german, "Montag, Januar 1, 2024");
    EXPECT_EQ(german_short, "01.01.2024");
}

}  // namespace

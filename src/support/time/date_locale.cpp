// English (United States) month and day names and pictures, and the replaceable locale provider.
#include "support/time/date_locale.h"

#include <atomic>

namespace {

// Day names start with Sunday because callers index them with day number modulo 7, where 0 is
// Sunday; months are indexed from 0.
const DateLocale kEnglishUnitedStates = {
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October",
     u"November", u"December"},
    {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
    {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
    {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
    u"AM",
    u"PM",
    u"M/d/yyyy",
    u"dddd, MMMM d, yyyy",
    u"h:mm:ss tt",
};

std::atomic<const DateLocale& (*)()> g_provider{nullptr};

}  // namespace

const DateLocale& date_locale_en_us() { return kEnglishUnitedStates; }

const DateLocale& current_date_locale() {
    // The pointer is read once, so a concurrent reset to null cannot fall between test and call.
    // Acquire pairs with the setter's release, making data prepared before installation visible to
    // the provider.
    auto provider = g_provider.load(std::memory_order_acquire);
    return provider ? provider() : kEnglishUnitedStates;
}

void set_date_locale_provider(const DateLocale& (*provider)()) { g_provider.store(provider, std::memory_order_release); }

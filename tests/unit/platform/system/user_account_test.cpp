// The user account and host facts.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "platform/system/host_info.h"
#include "platform/system/user_account.h"
#include "support/core/text_codecs.h"

TEST(UserAccount, NameAndKeyOfTheEffectiveUser) {
    UserAccount account;
    EXPECT_EQ(wide_to_utf8_string(account.user_sid()), std::to_string(geteuid()));
    passwd* entry = getpwuid(geteuid());
    if (entry) { EXPECT_EQ(wide_to_utf8_string(account.user_name()), entry->pw_name); }
    auto delegate = make_user_account_delegate();
    EXPECT_TRUE(delegate->domain().empty());
    EXPECT_EQ(&delegate->user_sid(), &account.user_sid());  // one process-wide cache
}

TEST(HostInfo, ComputerNameIsNeverEmpty) {
    EXPECT_FALSE(computer_name().empty());
}

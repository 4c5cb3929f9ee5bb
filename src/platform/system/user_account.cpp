#include "platform/system/user_account.h"

UserAccount::UserAccount() : delegate_(make_user_account_delegate()) {}

UserAccount::~UserAccount() = default;

const std::u16string& UserAccount::user_name() { return delegate_->user_name(); }

const std::u16string& UserAccount::user_sid() { return delegate_->user_sid(); }

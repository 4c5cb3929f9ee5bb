// The current user's account: name, domain and the user key that groups the inter-process channels
// of one user.
//
// Each value is read from the system at most once successfully per process and then cached for the
// life of the process; a failed read logs a warning, answers the empty text and is retried on the
// next call. The caches are process-wide, shared by every UserAccount.
#pragma once

#include <memory>
#include <string>

class UserAccount {
public:
    class UserAccountDelegate {
    public:
        virtual ~UserAccountDelegate() = default;
        // The login name of the effective user.
        virtual const std::u16string& user_name() = 0;
        // The account's domain; always empty on this platform.
        virtual const std::u16string& domain() = 0;
        // The text form of the user's identity: the effective user id in decimal.
        virtual const std::u16string& user_sid() = 0;
    };

    // Creates the account holder with the platform's delegate.
    UserAccount();
    ~UserAccount();

    const std::u16string& user_name();
    const std::u16string& user_sid();

private:
    std::unique_ptr<UserAccountDelegate> delegate_;
};

// The platform's delegate (defined with the posix implementation).
std::unique_ptr<UserAccount::UserAccountDelegate> make_user_account_delegate();

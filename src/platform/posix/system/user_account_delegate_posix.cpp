// The user account from the password database and the effective user id.
#include "platform/system/user_account.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

std::mutex g_account_lock;
std::u16string g_user_name;
std::u16string g_user_sid;
const std::u16string g_empty_domain;

class UserAccountDelegate_posix : public UserAccount::UserAccountDelegate {
public:
    const std::u16string& user_name() override {
        std::lock_guard<std::mutex> hold(g_account_lock);
        if (g_user_name.empty()) {
            long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
            std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
            passwd entry;
            passwd* found = nullptr;
            int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
            if (rc == 0 && found && found->pw_name) {
                g_user_name = utf8_cstr_to_wide(found->pw_name);
            } else {
                errno = rc != 0 ? rc : ENOENT;
                log_last_error(LOG_WARN, "getpwuid_r");
            }
        }
        return g_user_name;
    }

    const std::u16string& domain() override { return g_empty_domain; }

    const std::u16string& user_sid() override {
        std::lock_guard<std::mutex> hold(g_account_lock);
        if (g_user_sid.empty()) g_user_sid = utf8_string_to_wide(std::to_string(geteuid()));
        return g_user_sid;
    }
};

}  // namespace

std::unique_ptr<UserAccount::UserAccountDelegate> make_user_account_delegate() {
    return std::make_unique<UserAccountDelegate_posix>();
}

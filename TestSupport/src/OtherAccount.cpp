// Another account for tests, and a folder that two accounts share.
#include "TestSupport/OtherAccount.h"

#include "TestSupport/ChildProcess.h"

#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace TestSupport {

namespace {

namespace fs = std::filesystem;

const passwd* otherAccount()
{
    return ::getpwnam("nobody");
}

// Whether the other account may make and remove entries in folder.
bool otherAccountMayUse(const fs::path& folder)
{
    ChildProcess child = ChildProcess::fork(
        [&](int) { return BecomeOtherAccount() && ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 1; });
    const ChildExit end = child.wait();
    return end.exited && end.code == 0;
}

bool makeShared(const fs::path& folder)
{
    std::error_code error;
    fs::create_directory(folder, error);
    return !error && ::chmod(folder.c_str(), 0777) == 0;
}

} // namespace

std::string OtherAccountUnavailable()
{
    if (::geteuid() != 0)
        return "only root may take another account";
    if (!otherAccount())
        return "no account \"nobody\" here";
    return std::string();
}

bool BecomeOtherAccount()
{
    const passwd* account = otherAccount();
    return account && ::setgroups(0, nullptr) == 0 &&
           ::setresgid(account->pw_gid, account->pw_gid, account->pw_gid) == 0 &&
           ::setresuid(account->pw_uid, account->pw_uid, account->pw_uid) == 0;
}

FolderOfTwoAccounts::FolderOfTwoAccounts(const fs::path& inside)
{
    if (!OtherAccountUnavailable().empty())
        return;
    const fs::path shared = inside / "of-two-accounts";
    if (makeShared(shared) && otherAccountMayUse(shared)) {
        m_path = shared;
        return;
    }
    char pattern[] = "/tmp/halvorn-two-accounts-XXXXXX";
    if (!::mkdtemp(pattern))
        return;
    m_own = pattern;
    if (makeShared(m_own / "shared") && ::chmod(m_own.c_str(), 0755) == 0 &&
        otherAccountMayUse(m_own / "shared"))
        m_path = m_own / "shared";
}

FolderOfTwoAccounts::~FolderOfTwoAccounts()
{
    std::error_code ignored;
    if (!m_own.empty())
        fs::remove_all(m_own, ignored);
}

} // namespace TestSupport

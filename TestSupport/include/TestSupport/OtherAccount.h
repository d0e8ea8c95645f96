// Another account on this machine, for the tests that what one account keeps in a shared folder
// is safe from the processes of another: a forked child takes the account for good, and the tests
// meet in a folder that both accounts may use.
#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// Why no process can take the other account here ("" when one can): only root may change its
// account, and the account ("nobody") must exist.
std::string OtherAccountUnavailable();

// Makes the calling process the other account for good (its groups, group and user); for a forked
// child. False when it cannot.
bool BecomeOtherAccount();

// A folder that this process and the other account may both fill and clear (mode 0777, not
// sticky): inside the test's temporary folder where the other account may pass through every
// folder above it, else in a folder of its own under /tmp (a temporary folder such as mktemp -d
// makes is its owner's alone). Removed with its contents when it goes.
class FolderOfTwoAccounts {
public:
    explicit FolderOfTwoAccounts(const std::filesystem::path& inside);
    ~FolderOfTwoAccounts();
    FolderOfTwoAccounts(const FolderOfTwoAccounts&) = delete;
    FolderOfTwoAccounts& operator=(const FolderOfTwoAccounts&) = delete;
    // Empty when no such folder could be made.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_own; // the folder under /tmp, where one was made
};

} // namespace TestSupport

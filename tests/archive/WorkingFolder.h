#pragma once
// Each test runs in a fresh temporary working folder, removed afterwards, with real files.

#include "tests/support/AsNormalUser.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace quelltruhe {

class WorkingFolder : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& root() const { return m_folder->path(); }

  private:
    std::optional<TempFolder> m_folder;
};

// `text` in double quotes, with CR and LF written as \r and \n.
std::string quoted(const std::string& text);
bool exists(const std::string& path);
void setMode(const std::string& path, mode_t mode);
mode_t modeOf(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder);

// Writes beyond `bytes` fail with EFBIG while it lives, like a disk that fills up mid-write.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

  private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
};

// Runs `checks` in a child process as an unprivileged user (NORMAL_USER_ID) when the tests
// run as root, as permission faults only show for a normal user; the working folder is opened
// for it to pass through. A failed check in the child fails the test.
void expectAsNormalUser(const std::function<void()>& checks);

} // namespace quelltruhe

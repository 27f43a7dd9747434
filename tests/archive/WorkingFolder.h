#pragma once
// Each test runs in a fresh temporary working folder, removed afterwards, with real files.

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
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

} // namespace quelltruhe

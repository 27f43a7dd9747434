/*
 * Gives tests a temporary folder each, and helpers that act on real files through POSIX calls. Two
 * helpers reach beyond single files: one lowers the process's file size limit for as long as it
 * lives, the other forks a child to run checks without root's rights.
 */
#include "WorkingFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelltruhe {

void WorkingFolder::SetUp() {
    m_folder.emplace(TempFolder::Enter::Yes);
}

void WorkingFolder::TearDown() {
    m_folder.reset();
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

bool exists(const std::string& path) {
    // lstat does not follow links, so a dangling symlink counts as existing.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

void setMode(const std::string& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    // By default SIGXFSZ ends the process; once it is ignored, the write returns EFBIG instead.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, as an unprivileged process could not raise a lowered hard
    // limit again in the destructor.
    const rlimit limit{bytes, m_previous.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

void expectAsNormalUser(const std::function<void()>& checks) {
    ASSERT_EQ(::chmod(".", 0711), 0);
    // Output still buffered here would be copied by the fork and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!dropToNormalUser())
            ::_exit(2);
        checks();
        // _exit skips destructors and exit handlers, so the child leaves the parent's folder
        // alone, but stdio must be flushed by hand.
        std::fflush(nullptr);
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the checks as a normal user failed (see above), status " << status;
}

} // namespace quelltruhe

/*
 * Wraps the system's open, write and close calls, leaving the cause of a failure in errno or the
 * caller's error code.
 */
#include "highlight/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quelltruhe {

bool FileDescriptor::close() {
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    // Forgotten before the system call, so that the destructor cannot close the same number again
    // after it has gone to another file.
    m_fd = -1;
    return ::close(fd) == 0;
}

void FileDescriptor::reset(int fd) {
    close();
    m_fd = fd;
}

bool openForReading(const std::string& path, FileDescriptor& file, struct stat& status,
                    std::error_code& error) {
    file.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0) {
        // A failed open skips fstat, so errno is still the one open set.
        error = {errno, std::generic_category()};
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    error.clear();
    return true;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part: after 4 of 10 bytes, the next turn offers 6.
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

} // namespace quelltruhe

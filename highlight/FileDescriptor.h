#pragma once
// The POSIX file handle that the line reader, the storage operations and the renderer share.

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace quelltruhe {

// Owns an open file descriptor and closes it when it goes.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now; false, with errno set, when the close reports an error (such as a write that
    // failed late on a network file system).
    bool close();
    void reset(int fd);

  private:
    int m_fd;
};

// Opens the regular file at `path` (a link to one counts) for reading, with its status, without
// waiting: another program may have put a pipe in the file's place, which would hold the reader
// up until someone writes to it. False with `error` set when it cannot be opened or is no regular
// file: is_a_directory for a folder, invalid_argument for a pipe, socket or device (a pipe may
// never end, and a device such as /dev/zero gives bytes without end).
[[nodiscard]] bool openForReading(const std::string& path, FileDescriptor& file,
                                  struct stat& status, std::error_code& error);

// Writes all of `bytes`; false with errno set when the system refuses some of them.
bool writeAll(int fd, std::string_view bytes);

} // namespace quelltruhe

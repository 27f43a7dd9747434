#pragma once
// The POSIX file handle that the line reader, the storage operations and the renderer share.

#include <string_view>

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

// Writes all of `bytes`; false with errno set when the system refuses some of them.
bool writeAll(int fd, std::string_view bytes);

} // namespace quelltruhe

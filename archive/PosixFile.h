#pragma once
// Small helpers over the POSIX file calls that the storage operations share.

#include <string>
#include <string_view>
#include <sys/types.h>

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

// No write permission bit at all: read-only for everyone, root included.
bool isReadOnly(mode_t mode);

// Writes all of `bytes`; false with errno set when the system refuses some of them.
bool writeAll(int fd, std::string_view bytes);

// The text of the symbolic link at `path`; false with errno set when it cannot be read.
bool readLink(const std::string& path, std::string& text);

// The folder part of `path` with its trailing "/", or "" for a bare name.
std::string folderOf(const std::string& path);

// A fresh hidden name in the folder of `path`, derived from its name, that does not end in
// ".pb" or ".pbi". Not created: the caller creates it exclusively and asks again on a clash.
std::string nameBeside(const std::string& path);

// Makes the folder's entries durable. Best effort: it runs after the content is in place.
void syncFolderOf(const std::string& path);

} // namespace quelltruhe

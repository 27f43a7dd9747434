/*
 * POSIX helpers that open regular files, read links, split paths, make up names beside a file and
 * flush folders to disk. They keep no state between calls except a random generator for each
 * thread.
 */
#include "archive/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quelltruhe {

// True only when owner, group and others all lack the write bit: 0444 is read-only, 0464 is not.
bool isReadOnly(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

StorageResult openRegularFile(const std::string& path, FileDescriptor& file, struct stat& status) {
    std::error_code error;
    if (openForReading(path, file, status, error))
        return StorageResult::success();
    // Translated before fromErrno, whose text for this code would not tell the user what is wrong
    // with the path.
    if (error == std::errc::invalid_argument)
        return StorageResult::failure("Not a regular file");
    return StorageResult::fromErrno(error.value());
}

bool readLink(const std::string& path, std::string& text) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        // readlink cuts silently, so only a length below the buffer's size proves the text whole:
        // a 256-byte link is read again with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            text = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "a/x.pb" gives "a/.x.pb." and six random characters; only the name is made, no file.
std::string nameBeside(const std::string& path) {
    static constexpr char LETTERS[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937 random{std::random_device{}()};
    // sizeof counts the closing zero: 63 - 2 = 61, the last index of the 62 characters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof LETTERS - 2);
    const std::string folder = folderOf(path);
    // Short enough to stay within the name length limit whatever the target's name.
    std::string name = folder + "." + path.substr(folder.size(), 100) + ".";
    for (int i = 0; i < 6; ++i)
        name += LETTERS[pick(random)];
    return name;
}

// Flushing a file alone need not store its folder entry. This is best effort: a failure is not
// reported.
void syncFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    FileDescriptor handle(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.isOpen())
        ::fsync(handle.get());
}

} // namespace quelltruhe

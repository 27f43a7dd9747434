#include "archive/FileCopy.h"

#include "archive/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quelltruhe {
namespace {

constexpr int MAX_NAME_CLASHES = 100;

StorageResult copyByReading(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0)
            return StorageResult::success();
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return StorageResult::fromErrno(errno);
        }
        if (!writeAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return StorageResult::fromErrno(errno);
    }
}

bool inKernelCopyUnavailable(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
           error == EPERM;
}

// Copies from both files' current offsets to the end of `from`.
StorageResult copyBytes(int from, int to) {
    off_t copied = 0;
    for (;;) {
        const ssize_t step = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (step > 0) {
            copied += step;
            continue;
        }
        // Some file systems answer 0 at once for files they cannot copy in the kernel; reading
        // then finds the bytes, or finds the file empty.
        if (step == 0)
            return copied == 0 ? copyByReading(from, to) : StorageResult::success();
        if (errno == EINTR)
            continue;
        if (inKernelCopyUnavailable(errno))
            return copyByReading(from, to);
        return StorageResult::fromErrno(errno);
    }
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

StorageResult writeCopy(int in, const struct stat& from, const std::string& target,
                        const CopyOptions& options) {
    WriteTarget to;
    if (StorageResult located =
            locateWritableTarget(target, options.targetLinks, to, options.readOnlyTarget);
        !located)
        return located;
    if (to.exists && sameFile(to.status, from))
        return StorageResult::failure("Source and target are the same file");

    ReplacementFile out(to);
    if (StorageResult opened = out.open(from.st_mode & 0777); !opened)
        return opened;
    if (StorageResult copied = copyBytes(in, out.fd()); !copied)
        return copied;
    return out.commit(options.flush);
}

} // namespace

StorageResult copyFileContent(const std::string& source, const std::string& target,
                              const CopyOptions& options) {
    FileDescriptor in;
    struct stat from {};
    if (StorageResult opened = openRegularFile(source, in, from); !opened)
        return options.nameFailedFile ? about(source, opened) : opened;
    StorageResult written = writeCopy(in.get(), from, target, options);
    return options.nameFailedFile ? about(target, written) : written;
}

StorageResult copySymbolicLink(const std::string& source, const std::string& target) {
    std::string text;
    if (!readLink(source, text))
        return about(source, StorageResult::fromErrno(errno));
    WriteTarget to;
    if (StorageResult located =
            locateWritableTarget(target, FollowLinks::No, to, ReadOnlyTarget::Replace);
        !located)
        return about(target, located);
    if (!to.exists)
        return ::symlink(text.c_str(), target.c_str()) == 0
                   ? StorageResult::success()
                   : about(target, StorageResult::fromErrno(errno));
    for (int clash = 0;; ++clash) {
        const std::string name = nameBeside(target);
        if (::symlink(text.c_str(), name.c_str()) == 0) {
            if (::rename(name.c_str(), target.c_str()) == 0)
                return StorageResult::success();
            const StorageResult failed = StorageResult::fromErrno(errno);
            ::unlink(name.c_str());
            return about(target, failed);
        }
        if (errno != EEXIST || clash == MAX_NAME_CLASHES)
            return about(target, StorageResult::fromErrno(errno));
    }
}

} // namespace quelltruhe

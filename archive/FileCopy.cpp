#include "archive/FileCopy.h"

#include "archive/PosixFile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quelltruhe {
namespace {

constexpr int MAX_NAME_CLASHES = 100;
// A file that is still being written after this many copies is left to the next attempt.
constexpr int MAX_COPY_ATTEMPTS = 3;
// A file that another program holds open for writing is waited for this long, then twice as long
// and so on, about 0.6 s in all.
constexpr std::chrono::milliseconds FIRST_WRITER_WAIT(10);
constexpr int MAX_WRITER_WAITS = 6;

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

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Nothing has written to the file between the two looks at it.
bool sameVersion(const struct stat& before, const struct stat& after) {
    return before.st_size == after.st_size && sameTime(before.st_mtim, after.st_mtim) &&
           sameTime(before.st_ctim, after.st_ctim);
}

// Whether any process has the file open for writing, which the kernel knows as it refuses a
// read lease then. False where no lease is granted at all (a file of another owner, a file
// system without leases): the copy then trusts the file's times alone.
bool openForWriting(int fd) {
    // A program that opens the file for writing in the instant the lease is held breaks it, and
    // the kernel tells the holder with SIGIO, which would end this process.
    [[maybe_unused]] static const bool leaseBreaksIgnored = [] {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGIO, SIG_IGN);
        return true;
    }();
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) != 0)
        return errno == EAGAIN;
    // Released at once: nothing more is asked of it than the answer.
    [[maybe_unused]] const int released = ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return false;
}

// Takes the file's status once no other program holds it open for writing: one that writes a
// file in place in several steps leaves it cut short between them, unchanged for as long as a
// copy takes. False with a reason after waiting in vain. The status comes first, so that any
// write after the look is a change that the copy sees.
StorageResult awaitWriters(int fd, struct stat& seen) {
    for (int wait = 0;; ++wait) {
        if (::fstat(fd, &seen) != 0)
            return StorageResult::fromErrno(errno);
        if (!openForWriting(fd))
            return StorageResult::success();
        if (wait == MAX_WRITER_WAITS)
            return StorageResult::failure("Still being written by another program");
        std::this_thread::sleep_for(FIRST_WRITER_WAIT * (1 << wait));
    }
}

// Copies the whole of `from` once no other program writes it, again from the start while one
// writes to it meanwhile: such a copy could hold the start of one version and the rest of
// another.
StorageResult copyOneVersion(int from, int to) {
    for (int attempt = 0;; ++attempt) {
        struct stat seen {};
        if (StorageResult settled = awaitWriters(from, seen); !settled)
            return settled;
        if (attempt > 0 && (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0 ||
                            ::ftruncate(to, 0) != 0))
            return StorageResult::fromErrno(errno);
        if (StorageResult copied = copyBytes(from, to); !copied)
            return copied;
        struct stat now {};
        if (::fstat(from, &now) != 0)
            return StorageResult::fromErrno(errno);
        if (sameVersion(seen, now))
            return StorageResult::success();
        if (attempt == MAX_COPY_ATTEMPTS)
            return StorageResult::failure("Changed while it was copied");
    }
}

StorageResult writeCopy(int in, const struct stat& from, const std::string& target,
                        const CopyOptions& options, const BeforeReplacing& beforeReplacing) {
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
    if (StorageResult copied = copyOneVersion(in, out.fd()); !copied)
        return copied;
    return out.commit(options.flush, beforeReplacing);
}

} // namespace

StorageResult copyFileContent(const std::string& source, const std::string& target,
                              const CopyOptions& options, const BeforeReplacing& beforeReplacing) {
    FileDescriptor in;
    struct stat from {};
    if (StorageResult opened = openRegularFile(source, in, from); !opened)
        return options.nameFailedFile ? about(source, opened) : opened;
    StorageResult written = writeCopy(in.get(), from, target, options, beforeReplacing);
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

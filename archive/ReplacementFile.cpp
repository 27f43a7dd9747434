#include "archive/ReplacementFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quelltruhe {
namespace {

// As the system's own path resolution allows.
constexpr int MAX_LINK_HOPS = 40;
constexpr int MAX_NAME_CLASHES = 100;

StorageResult checkWritable(const WriteTarget& target, ReadOnlyTarget readOnly) {
    if (!target.exists)
        return StorageResult::success();
    const mode_t mode = target.status.st_mode;
    if (S_ISLNK(mode))
        return StorageResult::success();
    if (S_ISDIR(mode))
        return StorageResult::fromErrno(EISDIR);
    if (!S_ISREG(mode))
        return StorageResult::failure("Not a regular file");
    // A new file renamed over the target needs only the folder's permission.
    if (readOnly == ReadOnlyTarget::Replace)
        return StorageResult::success();
    // Root passes access() for any file, so the write bits are checked first.
    if (isReadOnly(mode))
        return StorageResult::fromErrno(EACCES);
    // The rename needs only the folder's permission; the file's own must hold as well.
    if (::access(target.path.c_str(), W_OK) != 0)
        return StorageResult::fromErrno(errno);
    return StorageResult::success();
}

// The kernel or the file system knows no O_TMPFILE.
bool unnamedFilesUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Gives the unnamed open file `fd` the name `path`; false with errno set.
bool linkUnnamed(int fd, const std::string& path) {
    // AT_EMPTY_PATH needs a capability that a normal user lacks; the process's own descriptor
    // link serves everyone.
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

StorageResult locateWritableTarget(const std::string& path, FollowLinks follow, WriteTarget& target,
                                   ReadOnlyTarget readOnly) {
    target.path = path;
    for (int hops = 0;; ++hops) {
        if (::lstat(target.path.c_str(), &target.status) != 0) {
            if (errno != ENOENT)
                return StorageResult::fromErrno(errno);
            target.exists = false;
            return StorageResult::success();
        }
        target.exists = true;
        if (!S_ISLNK(target.status.st_mode) || follow == FollowLinks::No)
            return checkWritable(target, readOnly);
        if (hops == MAX_LINK_HOPS)
            return StorageResult::fromErrno(ELOOP);
        std::string link;
        if (!readLink(target.path, link))
            return StorageResult::fromErrno(errno);
        target.path = link.starts_with('/') ? link : folderOf(target.path) + link;
    }
}

ReplacementFile::ReplacementFile(const WriteTarget& target) : m_target(target) {}

ReplacementFile::~ReplacementFile() {
    if (m_committed || m_path.empty())
        return;
    m_file.close();
    ::unlink(m_path.c_str());
}

StorageResult ReplacementFile::open(mode_t mode) {
    // A replacement starts private and gets the target's bits once its owner is settled.
    const mode_t creation = m_target.exists ? 0600 : mode & 07777;
    if (StorageResult created = createUnnamed(creation); !created)
        return created;
    if (!m_file.isOpen()) {
        if (StorageResult created = createHidden(creation); !created)
            return created;
    }
    return m_target.exists ? keepOwnerAndMode(mode) : StorageResult::success();
}

StorageResult ReplacementFile::createUnnamed(mode_t mode) {
    const std::string folder = folderOf(m_target.path);
    m_file.reset(
        ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (m_file.isOpen()) {
        m_unnamed = true;
        return StorageResult::success();
    }
    // Success without a file: the caller falls back to a named one.
    return unnamedFilesUnsupported(errno) ? StorageResult::success()
                                          : StorageResult::fromErrno(errno);
}

StorageResult ReplacementFile::createHidden(mode_t mode) {
    for (int clash = 0; !m_file.isOpen(); ++clash) {
        const std::string name = nameBeside(m_target.path);
        m_file.reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (m_file.isOpen())
            m_path = name;
        else if (errno != EEXIST || clash == MAX_NAME_CLASHES)
            return StorageResult::fromErrno(errno);
    }
    return StorageResult::success();
}

StorageResult ReplacementFile::keepOwnerAndMode(mode_t mode) {
    const struct stat& old = m_target.status;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        // Only root, or a member of the file's group, may hand the file back; anyone else
        // owns the new content, as with any newly written file.
        [[maybe_unused]] const int kept = ::fchown(m_file.get(), old.st_uid, old.st_gid);
    }
    if (::fchmod(m_file.get(), mode & 07777) != 0)
        return StorageResult::fromErrno(errno);
    return StorageResult::success();
}

StorageResult ReplacementFile::nameUnnamed() {
    if (!m_target.exists) {
        // Fails if a file of that name appeared meanwhile: it is not ours to replace.
        if (!linkUnnamed(m_file.get(), m_target.path))
            return StorageResult::fromErrno(errno);
        m_path = m_target.path;
        return StorageResult::success();
    }
    for (int clash = 0;; ++clash) {
        const std::string name = nameBeside(m_target.path);
        if (linkUnnamed(m_file.get(), name)) {
            m_path = name;
            return StorageResult::success();
        }
        if (errno != EEXIST || clash == MAX_NAME_CLASHES)
            return StorageResult::fromErrno(errno);
    }
}

StorageResult ReplacementFile::commit(Flush flush, const BeforeReplacing& beforeReplacing) {
    if ((flush == Flush::Yes || beforeReplacing) && ::fsync(m_file.get()) != 0)
        return StorageResult::fromErrno(errno);
    if (beforeReplacing && !beforeReplacing())
        return StorageResult::failure("");
    if (m_unnamed) {
        if (StorageResult named = nameUnnamed(); !named)
            return named;
    }
    if (!m_file.close())
        return StorageResult::fromErrno(errno);
    if (m_path != m_target.path && ::rename(m_path.c_str(), m_target.path.c_str()) != 0)
        return StorageResult::fromErrno(errno);
    m_committed = true;
    if (flush == Flush::Yes)
        syncFolderOf(m_target.path);
    return StorageResult::success();
}

} // namespace quelltruhe

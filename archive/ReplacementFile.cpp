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

StorageResult checkWritable(const WriteTarget& target) {
    if (!target.exists)
        return StorageResult::success();
    const mode_t mode = target.status.st_mode;
    if (S_ISLNK(mode))
        return StorageResult::success();
    if (S_ISDIR(mode))
        return StorageResult::fromErrno(EISDIR);
    if (!S_ISREG(mode))
        return StorageResult::failure("Not a regular file");
    // Root passes access() for any file, so the write bits are checked first.
    if (isReadOnly(mode))
        return StorageResult::fromErrno(EACCES);
    // The rename needs only the folder's permission; the file's own must hold as well.
    if (::access(target.path.c_str(), W_OK) != 0)
        return StorageResult::fromErrno(errno);
    return StorageResult::success();
}

} // namespace

StorageResult locateWritableTarget(const std::string& path, FollowLinks follow,
                                   WriteTarget& target) {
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
            return checkWritable(target);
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
    if (m_target.exists)
        return createBeside(mode);
    m_file.reset(
        ::open(m_target.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777));
    if (!m_file.isOpen())
        return StorageResult::fromErrno(errno);
    m_path = m_target.path;
    return StorageResult::success();
}

StorageResult ReplacementFile::createBeside(mode_t mode) {
    for (int clash = 0; !m_file.isOpen(); ++clash) {
        const std::string name = nameBeside(m_target.path);
        m_file.reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (m_file.isOpen())
            m_path = name;
        else if (errno != EEXIST || clash == MAX_NAME_CLASHES)
            return StorageResult::fromErrno(errno);
    }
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

StorageResult ReplacementFile::commit(Flush flush) {
    if (flush == Flush::Yes && ::fsync(m_file.get()) != 0)
        return StorageResult::fromErrno(errno);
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

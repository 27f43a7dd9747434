#include "archive/Storage.h"

#include "archive/FileCopy.h"
#include "archive/PosixFile.h"
#include "archive/ReplacementFile.h"
#include "highlight/LineSplitting.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quelltruhe {

bool fileExists(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

// Gathers a file's bytes, fed in padded chunks, as editor text. Stretches whose line ends are CR LF
// already are copied whole, so that an ordinary file is a few large copies, not two per line.
class EditorTextBuilder {
  public:
    explicit EditorTextBuilder(std::string& text) : m_text(text) {}

    void feed(std::string_view bytes) {
        std::size_t at = 0;
        if (m_afterCarriageReturn && !bytes.empty() && bytes.front() == '\n')
            at = 1;
        m_afterCarriageReturn = false;
        std::size_t copyFrom = at;
        while (at < bytes.size()) {
            const std::size_t end = findLineEnd(bytes, at);
            if (end == bytes.size()) {
                m_endsWithBreak = false;
                break;
            }
            m_endsWithBreak = true;
            at = end + 1;
            if (bytes[end] == '\r' && at < bytes.size() && bytes[at] == '\n') {
                ++at;
                continue;
            }
            m_text.append(bytes.substr(copyFrom, end - copyFrom)).append("\r\n");
            copyFrom = at;
            // A CR LF cut by the chunk's end is one line end: its LF opens the next chunk.
            m_afterCarriageReturn = bytes[end] == '\r' && at == bytes.size();
        }
        m_text.append(bytes.substr(copyFrom));
    }

    // The line end after the last line is not part of the text.
    void finish() {
        if (m_endsWithBreak)
            m_text.resize(m_text.size() - 2);
    }

  private:
    std::string& m_text;
    bool m_afterCarriageReturn = false;
    bool m_endsWithBreak = false;
};

} // namespace

std::optional<std::string> readEditorText(const std::string& path) {
    std::string text;
    EditorTextBuilder builder(text);
    std::size_t size = 0;
    std::error_code error;
    const auto chunk = [&](std::string_view bytes) {
        // Room for the file and a CR for every eighth byte, so that a file with LF line ends
        // is not copied again as it grows.
        if (text.capacity() < size)
            text.reserve(size + size / 8);
        builder.feed(bytes);
    };
    if (!readChunks(path, size, chunk, error))
        return std::nullopt;
    builder.finish();
    return text;
}

bool holdsZeroByte(const std::string& path) {
    // Opened on its own: another program may have put a pipe or a device in the file's place,
    // and the line reader would wait on the one and read the other without end.
    FileDescriptor file;
    struct stat status {};
    if (!openRegularFile(path, file, status))
        return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        // A file that cannot be read to its end answers from what was read.
        if (got <= 0)
            return false;
        if (std::memchr(buffer.data(), '\0', static_cast<std::size_t>(got)) != nullptr)
            return true;
    }
}

namespace {

StorageResult writeThenReplace(const std::string& path, const ContentSource& source,
                               const BeforeReplacing& beforeReplacing) {
    WriteTarget target;
    if (StorageResult located = locateWritableTarget(path, FollowLinks::Yes, target); !located)
        return located;
    ReplacementFile file(target);
    if (StorageResult opened = file.open(target.exists ? target.status.st_mode : 0666); !opened)
        return opened;
    int writeError = 0;
    const PieceWriter write = [&file, &writeError](std::string_view piece) {
        if (writeAll(file.fd(), piece))
            return true;
        writeError = errno;
        return false;
    };
    if (!source(write))
        return writeError != 0 ? StorageResult::fromErrno(writeError) : StorageResult::failure("");
    return file.commit(Flush::Yes, beforeReplacing);
}

} // namespace

StorageResult writeWholeText(const std::string& path, const std::string& text,
                             const BeforeReplacing& beforeReplacing) {
    return writeThenReplace(
        path, [&text](const PieceWriter& write) { return write(text); }, beforeReplacing);
}

StorageResult writeWholeContent(const std::string& path, const ContentSource& source) {
    return writeThenReplace(path, source, {});
}

StorageResult createEmptyFile(const std::string& path) {
    return writeWholeText(path, "");
}

StorageResult copyFile(const std::string& source, const std::string& target,
                       const BeforeReplacing& beforeReplacing) {
    return copyFileContent(source, target, CopyOptions{}, beforeReplacing);
}

StorageResult makeBackupCopy(const std::string& path) {
    return copyFileContent(
        path, backupCopyName(path),
        CopyOptions{.targetLinks = FollowLinks::No, .readOnlyTarget = ReadOnlyTarget::Replace});
}

std::string backupCopyName(const std::string& path) {
    return path + ".backup";
}

bool isSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

StorageResult deleteFile(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return StorageResult::fromErrno(errno);
    if (S_ISDIR(status.st_mode))
        return StorageResult::fromErrno(EISDIR);
    // A link's own mode bits mean nothing; removing it leaves the file it names alone.
    if (!S_ISLNK(status.st_mode) && isReadOnly(status.st_mode))
        return StorageResult::fromErrno(EACCES);
    if (::unlink(path.c_str()) != 0)
        return StorageResult::fromErrno(errno);
    return StorageResult::success();
}

} // namespace quelltruhe

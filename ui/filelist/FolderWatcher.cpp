#include "ui/filelist/FolderWatcher.h"

#include "highlight/PathName.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace quelltruhe {

namespace {

constexpr std::uint32_t WATCHED = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                  IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF |
                                  IN_ONLYDIR;
// The folder's own entry in its parent: made, removed, renamed away or back.
constexpr std::uint32_t PARENT_WATCHED =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
// The watch of the folder is gone or follows the old folder elsewhere.
constexpr std::uint32_t FOLDER_GONE = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

} // namespace

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
    m_gather.setSingleShot(true);
    m_gather.setInterval(GATHER_TIME);
    connect(&m_gather, &QTimer::timeout, this, &FolderWatcher::changed);
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without inotify (its instances used up) the list still works, it only stops following the
    // disk.
    if (m_inotify < 0)
        return;
    m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatcher::readNotices);
}

FolderWatcher::~FolderWatcher() {
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void FolderWatcher::watch(const std::string& folder) {
    for (int* watch : {&m_watch, &m_parentWatch}) {
        if (*watch >= 0)
            inotify_rm_watch(m_inotify, *watch);
        *watch = -1;
    }
    m_folder = withoutTrailingSlashes(folder);
    // Notices of the watches given up are still queued; they would only cost a re-read too many.
    readNotices();
    m_gather.stop();
    if (m_inotify < 0 || m_folder.empty())
        return;
    m_name = fileNameOfPath(m_folder);
    const std::size_t slash = m_folder.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : m_folder.substr(0, slash + 1);
    m_watch = inotify_add_watch(m_inotify, m_folder.c_str(), WATCHED);
    m_parentWatch = inotify_add_watch(m_inotify, parent.c_str(), PARENT_WATCHED);
}

void FolderWatcher::readNotices() {
    if (m_inotify < 0)
        return;
    alignas(inotify_event) std::array<char, 16384> buffer;
    Notices seen;
    for (;;) {
        const ssize_t got = ::read(m_inotify, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        const Notices notices = noticesIn(buffer.data(), static_cast<std::size_t>(got));
        seen.changed = seen.changed || notices.changed;
        seen.folderReplaced = seen.folderReplaced || notices.folderReplaced;
    }
    if (seen.folderReplaced)
        watchFolderAgain();
    if (seen.changed && !m_gather.isActive())
        m_gather.start();
}

FolderWatcher::Notices FolderWatcher::noticesIn(const char* bytes, std::size_t length) const {
    Notices notices;
    for (std::size_t at = 0; at + sizeof(inotify_event) <= length;) {
        inotify_event event;
        std::memcpy(&event, bytes + at, sizeof event);
        const char* name = bytes + at + sizeof event;
        at += sizeof event + event.len;
        // A lost notice may have been any of them.
        if (event.mask & IN_Q_OVERFLOW) {
            notices = {true, true};
        } else if (m_watch >= 0 && event.wd == m_watch) {
            notices.changed = true;
            notices.folderReplaced = notices.folderReplaced || (event.mask & FOLDER_GONE) != 0;
        } else if (m_parentWatch >= 0 && event.wd == m_parentWatch && event.len > 0 &&
                   m_name == name) {
            notices = {true, true};
        }
    }
    return notices;
}

void FolderWatcher::watchFolderAgain() {
    // A watch that followed the folder elsewhere would report a folder no longer shown.
    if (m_watch >= 0)
        inotify_rm_watch(m_inotify, m_watch);
    m_watch = m_folder.empty() ? -1 : inotify_add_watch(m_inotify, m_folder.c_str(), WATCHED);
}

} // namespace quelltruhe

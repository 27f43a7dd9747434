#include "ui/filelist/FolderWatcher.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace quelltruhe {

namespace {

constexpr std::uint32_t WATCHED = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                  IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF |
                                  IN_ONLYDIR;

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
    if (m_watch >= 0)
        inotify_rm_watch(m_inotify, m_watch);
    m_watch = -1;
    // Notices of the watch given up are still queued; they would only cost a re-read too many.
    readNotices();
    m_gather.stop();
    if (m_inotify < 0 || folder.empty())
        return;
    m_watch = inotify_add_watch(m_inotify, folder.c_str(), WATCHED);
}

void FolderWatcher::readNotices() {
    if (m_inotify < 0)
        return;
    alignas(inotify_event) std::array<char, 16384> buffer;
    bool seen = false;
    // Every notice, the lost-notice report included, means the same: read the folder again.
    while (::read(m_inotify, buffer.data(), buffer.size()) > 0)
        seen = true;
    if (seen && !m_gather.isActive())
        m_gather.start();
}

} // namespace quelltruhe

#include "ui/OpenFileWatch.h"

#include "ui/EventQueue.h"

#include <QFile>

namespace quelltruhe {

OpenFileWatch::OpenFileWatch(EventQueue& queue) : m_queue(queue) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &OpenFileWatch::onChanged);
}

void OpenFileWatch::watch(const std::string& path) {
    if (!m_watcher.files().isEmpty()) {
        m_watcher.removePaths(m_watcher.files());
    }
    m_path = QFile::decodeName(QByteArray::fromStdString(path));
    if (!m_path.isEmpty()) {
        m_watcher.addPath(m_path);
    }
}

void OpenFileWatch::onChanged(const QString& path) {
    if (path != m_path) {
        return;
    }
    // A file replaced by a rename is a new file: the watch on the old one has ended.
    if (!m_watcher.files().contains(m_path)) {
        m_watcher.addPath(m_path);
    }
    m_queue.post({ProgramEvent::Kind::OpenFileChanged});
}

} // namespace quelltruhe

#include "ui/filelist/FolderWatcher.h"

#include <QFileInfo>

namespace quelltruhe {

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
    m_gather.setSingleShot(true);
    m_gather.setInterval(0);
    connect(&m_gather, &QTimer::timeout, this, &FolderWatcher::changed);
    // A save touches several entries at once; one re-read is enough for all of them.
    const auto gather = [this] {
        if (!m_gather.isActive())
            m_gather.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, gather);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, gather);
}

void FolderWatcher::watch(const QString& folder, const QStringList& files) {
    const QStringList watched = m_watcher.directories() + m_watcher.files();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    m_gather.stop();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    m_watcher.addPath(folder);
    // The folder's own watch misses writes into its files, so each listed file gets one too.
    if (!files.isEmpty())
        m_watcher.addPaths(files);
}

} // namespace quelltruhe

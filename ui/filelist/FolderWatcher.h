#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace quelltruhe {

// Reports changes in one folder: entries created, deleted or renamed, attributes changed, and
// the contents of the files it was given (not of sub-folders).
class FolderWatcher : public QObject {
    Q_OBJECT
  public:
    explicit FolderWatcher(QObject* parent = nullptr);

    // Watches `folder` and the given files in it, in place of whatever was watched before.
    // An empty or missing folder is not watched.
    void watch(const QString& folder, const QStringList& files);

  signals:
    // Arrives from the event loop; the changes of one pass through it give a single signal.
    void changed();

  private:
    QFileSystemWatcher m_watcher;
    QTimer m_gather;
};

} // namespace quelltruhe

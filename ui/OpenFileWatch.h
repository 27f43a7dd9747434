#pragma once
// The watch on the file open in the editor: any change of it on disk posts an open-file change
// event; the commands tell another program's change from the program's own writes.

#include <QFileSystemWatcher>
#include <QObject>
#include <string>

namespace quelltruhe {

class EventQueue;

class OpenFileWatch : public QObject {
    Q_OBJECT
  public:
    explicit OpenFileWatch(EventQueue& queue);

    // Watches `path` instead of the file before; "" watches nothing.
    void watch(const std::string& path);

  private:
    void onChanged(const QString& path);

    EventQueue& m_queue;
    QFileSystemWatcher m_watcher;
    QString m_path;
};

} // namespace quelltruhe

#pragma once
// The watch on the file open in the editor: any change of it on disk posts an open-file change
// event; the commands tell another program's change from the program's own writes.

#include "archive/FileStamp.h"
#include "ui/filelist/FolderWatcher.h"

#include <QObject>
#include <optional>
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
    void onFolderChanged();

    EventQueue& m_queue;
    // The file's folder, by the path's own bytes: a watch on the file itself takes its name as
    // characters, which a name that is not UTF-8 does not survive, and it ends when another
    // program replaces the file by a rename.
    FolderWatcher m_folder;
    std::string m_path;
    std::optional<FileStamp> m_seen;
};

} // namespace quelltruhe

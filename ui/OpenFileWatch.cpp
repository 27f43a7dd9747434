#include "ui/OpenFileWatch.h"

#include "archive/PosixFile.h"
#include "ui/EventQueue.h"

namespace quelltruhe {

OpenFileWatch::OpenFileWatch(EventQueue& queue) : m_queue(queue) {
    connect(&m_folder, &FolderWatcher::changed, this, &OpenFileWatch::onFolderChanged);
}

void OpenFileWatch::watch(const std::string& path) {
    m_path = path;
    m_seen = fileStampOf(path);
    // A bare name lies in the working folder.
    const std::string folder = folderOf(path);
    m_folder.watch(folder.empty() && !path.empty() ? "." : folder);
}

void OpenFileWatch::onFolderChanged() {
    // The other entries of the folder are no concern of the open file.
    std::optional<FileStamp> now = fileStampOf(m_path);
    if (now == m_seen)
        return;
    m_seen = now;
    m_queue.post({ProgramEvent::Kind::OpenFileChanged});
}

} // namespace quelltruhe

#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <string>

class QSocketNotifier;

namespace quelltruhe {

// Reports changes in one folder through a single inotify watch on the folder itself: entries
// created, deleted or renamed, attributes changed, files written (not the content of
// sub-folders). A lost notice (the kernel's queue overflowed) and the folder itself going away
// count as changes too, so that a re-read after the signal always catches up. A second watch on
// the parent folder notices the folder's name coming back (made anew, or moved or renamed back),
// which the first, gone with the old folder, cannot; the folder is then watched again.
class FolderWatcher : public QObject {
    Q_OBJECT
  public:
    // How long a first change waits for the ones that follow it: a save touches several entries,
    // a script a thousand, and one re-read serves them all. Not restarted by later changes, so a
    // steady stream of them still gives a re-read this often.
    static constexpr std::chrono::milliseconds GATHER_TIME{30};

    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches `folder` (a path as bytes, ending in "/" or not) in place of whatever was watched
    // before. An empty or missing folder is not watched; changes seen before this call are
    // forgotten.
    void watch(const std::string& folder);

  signals:
    // Arrives from the event loop, at most once per GATHER_TIME.
    void changed();

  private:
    void readNotices();
    // What the notices in `bytes` ask for.
    struct Notices {
        bool changed = false;
        bool folderReplaced = false;
    };
    Notices noticesIn(const char* bytes, std::size_t length) const;
    void watchFolderAgain();

    int m_inotify = -1;
    std::string m_folder; // without a trailing "/"
    std::string m_name;   // its last part, as the parent's notices name it
    int m_watch = -1;
    int m_parentWatch = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_gather;
};

} // namespace quelltruhe

#include "ui/WaitWindow.h"

#include "ui/ProgramTexts.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <thread>

namespace quelltruhe {

void runMeanwhile(QWidget* owner, const std::string& text, const std::function<void()>& work) {
    QProgressDialog wait(QString::fromUtf8(text), QString(), 0, 0, owner);
    wait.setWindowTitle(QString::fromUtf8(WINDOW_TITLE));
    wait.setWindowModality(Qt::WindowModal);
    // A busy bar, whose one value is also its end: reaching it must neither hide nor reset it.
    wait.setAutoReset(false);
    wait.setAutoClose(false);
    wait.setMinimumDuration(PROGRESS_DELAY_MS);
    wait.setValue(0);
    QEventLoop loop;
    std::thread worker([&] {
        work();
        // Queued: it takes effect in the loop's own thread, once the loop runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}

} // namespace quelltruhe

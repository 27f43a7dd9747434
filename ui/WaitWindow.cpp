#include "ui/WaitWindow.h"

#include "ui/ProgramTexts.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <thread>

namespace quelltruhe {
namespace {

// Only the end of the work takes it away: hidden by Escape or its close box, it would look as if
// the work had stopped, and the window would take input while it goes on.
class WaitDialog : public QProgressDialog {
  public:
    using QProgressDialog::QProgressDialog;
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

void runMeanwhile(QWidget* owner, const std::string& text, const std::function<void()>& work) {
    WaitDialog wait(QString::fromUtf8(text), QString(), 0, 0, owner);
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

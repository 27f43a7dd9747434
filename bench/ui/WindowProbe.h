#pragma once
// What the window benchmarks share: counting paints, and timing a fresh child process of the
// benchmark by the lines it reports.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quelltruhe {

// Counts paint events that reach one widget, or any widget of one window, and only those that
// come while `counts` holds.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(
        QWidget& watched, bool wholeWindow, std::function<bool()> counts = [] { return true; })
        : m_watched(watched), m_wholeWindow(wholeWindow), m_counts(std::move(counts)) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    int paints() const { return m_paints; }

    // Processes events until a paint arrived after `before` paints; the repaint that delivered
    // it has finished when this returns.
    void waitForPaintAfter(int before) {
        while (m_paints == before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    void waitForPaint() { waitForPaintAfter(m_paints); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if ((widget == &m_watched || (m_wholeWindow && widget->window() == &m_watched)) &&
                m_counts()) {
                ++m_paints;
            }
        }
        return false;
    }

  private:
    QWidget& m_watched;
    bool m_wholeWindow;
    std::function<bool()> m_counts;
    int m_paints = 0;
};

// Writes one line to standard output at once: it is a pipe to the parent, and a line left in
// its buffer would wait for the window's teardown.
void reportLine(const char* line);

// The child's part of the comparison: an empty Qt main window with a menu, shown; reports
// "painted" once it is painted.
int showEmptyMainWindow(int argc, char** argv);

// Starts this program again with `arguments` and gives the seconds from the start to each of the
// lines it reports, in order; empty when it reported fewer than `lines` lines.
std::vector<double> secondsToReports(const std::vector<std::string>& arguments, int lines);

// The benchmarks' own process: on the platform Qt is given, "offscreen" when there is no display.
int runBenchmarks(int argc, char** argv);

} // namespace quelltruhe

#pragma once
// Work that runs off the window's thread while the window goes on answering.

#include <functional>
#include <string>

class QWidget;

namespace quelltruhe {

// A quick job shows no wait or progress window at all.
inline constexpr int PROGRESS_DELAY_MS = 300;

// Runs `work`, which touches no widget, on a thread of its own and returns once it is done. The
// window's events go on meanwhile; from PROGRESS_DELAY_MS on, a window-modal window over `owner`
// says `text`, so that the window takes no more input until the work is done.
void runMeanwhile(QWidget* owner, const std::string& text, const std::function<void()>& work);

} // namespace quelltruhe

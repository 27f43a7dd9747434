#include "ui/StartUp.h"

#include "ui/MessageBoxes.h"
#include "ui/ProgramTexts.h"
#include "ui/Session.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>

namespace quelltruhe {
namespace {

constexpr char WINDOW_FAILED[] = "Fehler: Window konnte nicht geöffnet werden!";

// Qt aborts the process when its platform finds no display; the notice goes to the terminal then,
// since there is nowhere to show a box.
bool displayAvailable() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

int reportToTerminal() {
    std::cerr << WINDOW_TITLE << ": " << WINDOW_FAILED << '\n';
    return 0;
}

} // namespace

int startUp(int argc, char** argv) {
    if (!displayAvailable()) {
        return reportToTerminal();
    }
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("quelltruhe"));
    if (!QGuiApplication::primaryScreen()) {
        return reportToTerminal();
    }
    Session session;
    if (!session.start()) {
        showNotice(nullptr, WINDOW_FAILED);
        return 0;
    }
    session.run();
    return 0;
}

} // namespace quelltruhe

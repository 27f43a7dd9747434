#include "ui/StartUp.h"

#include "ui/ArchiveAccess.h"
#include "ui/ArchiveHome.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramTexts.h"
#include "ui/QtTranslations.h"
#include "ui/Session.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>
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
    return EXIT_FAILURE;
}

// Started with HOME_ARGUMENT, as from the desktop menu, the program works in archiveHome(); if
// that cannot be made, it says so and works where it was started.
void enterHomeWhenAsked() {
    if (!QCoreApplication::arguments().mid(1).contains(QString::fromUtf8(HOME_ARGUMENT))) {
        return;
    }
    const QString home = archiveHome();
    const QString failure = enterArchiveHome(home);
    if (!failure.isEmpty()) {
        showNotice(nullptr,
                   ("Fehler: Ordner " + home + " konnte nicht angelegt werden!\r\n" + failure)
                       .toStdString());
    }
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
    QTranslator qtTexts;
    installQtTranslations(qtTexts, QLocale::system());
    enterHomeWhenAsked();
    Session session;
    if (!session.start()) {
        showNotice(nullptr, WINDOW_FAILED);
        // A script or a launcher that started the program learns that it did not run.
        return EXIT_FAILURE;
    }
    // An archive the list cannot read would only show as an empty list.
    const std::string problem = archiveAccessProblem(ARCHIVE_FOLDER);
    if (!problem.empty()) {
        showNotice(&session.window(), problem);
    }
    // Without it, the user's own names would go unmarked without a word why.
    if (const std::error_code& error = session.listFileError()) {
        showNotice(&session.window(), std::string("Fehler: ") + listFileName +
                                          " konnte nicht gelesen werden!\r\n" + error.message());
    }
    session.run();
    return 0;
}

} // namespace quelltruhe

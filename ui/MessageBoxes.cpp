#include "ui/MessageBoxes.h"

#include "ui/ProgramTexts.h"
#include "ui/TextCodec.h"

#include <QMessageBox>

namespace quelltruhe {
namespace {

// Characters of a word, say a long file name, from which on the box may break the line after
// any character, so that its lines fill the box: a box grows only so wide, and cuts off what is
// beyond.
constexpr int LONGEST_UNBROKEN = 48;

QString withLineBreakChances(const QString& text) {
    QString broken;
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // Never between the halves of a surrogate pair.
        if (run > LONGEST_UNBROKEN && !c.isLowSurrogate())
            broken += QChar(0x200B); // zero width space
        broken += c;
    }
    return broken;
}

QMessageBox::StandardButton runMessageBox(QWidget* owner, const std::string& text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(WINDOW_TITLE),
                    withLineBreakChances(shownLines(text)), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

bool askYesNo(QWidget* owner, const std::string& text) {
    return runMessageBox(owner, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void showNotice(QWidget* owner, const std::string& text) {
    runMessageBox(owner, text, QMessageBox::Ok, QMessageBox::Ok);
}

Reply askYesNoCancel(QWidget* owner, const std::string& text) {
    switch (runMessageBox(owner, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                          QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Reply::Yes;
    case QMessageBox::No:
        return Reply::No;
    default:
        return Reply::Cancel;
    }
}

bool askYesNoDefaultNo(QWidget* owner, const std::string& text) {
    return runMessageBox(owner, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace quelltruhe

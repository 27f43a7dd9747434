#include "ui/MessageBoxes.h"

#include "ui/ProgramTexts.h"

#include <QMessageBox>

namespace quelltruhe {
namespace {

QMessageBox::StandardButton runMessageBox(QWidget* owner, const std::string& text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(WINDOW_TITLE),
                    QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    buttons, owner);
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

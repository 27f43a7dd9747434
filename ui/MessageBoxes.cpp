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

// The program's texts are UTF-8 and give a path a line of its own; a name in the path that is not
// UTF-8 then reads as the list shows it. A line of UTF-8 reads the same either way.
QString shownLines(std::string_view text) {
    constexpr std::string_view BREAK = "\r\n";
    QString shown;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find(BREAK, begin);
        shown += shownPath(text.substr(begin, end - begin));
        if (end == std::string_view::npos)
            return shown;
        shown += u'\n';
        begin = end + BREAK.size();
    }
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

/*
 * Searches and replaces in the editor's document with what the bar's fields and boxes hold at that
 * moment. Buttons and keys end in find, replaceOne or replaceEverything, and each of these first
 * calls usablePattern, which completes the document and builds the pattern anew. The functions of
 * TextFinder do the matching; the bar moves the editor's cursor and puts the outcome into
 * m_status. It does not close itself but emits closeRequested.
 */
#include "ui/editor/FindBar.h"

#include "ui/editor/EditorKeys.h"
#include "ui/editor/TextFinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quelltruhe {
namespace {

// Hands the widget back with its own type, so a widget can be made and named within one
// initialiser.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* pushButton = named(new QPushButton(QString::fromUtf8(text), parent), name);
    // The focus stays in the fields, where Enter and F3 go on searching.
    pushButton->setFocusPolicy(Qt::NoFocus);
    return pushButton;
}

// The new layout has no parent until addLayout hands it to `rows`, which then owns it.
QHBoxLayout* row(QVBoxLayout* rows) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(4);
    rows->addLayout(layout);
    return layout;
}

} // namespace

// m_replaceField starts without a parent because its later parent, m_replaceRow, is initialised
// last and does not exist yet; the body puts the field into that row.
FindBar::FindBar(QPlainTextEdit& editor, std::function<void()> wholeText)
    : QWidget(&editor), m_editor(editor), m_wholeText(std::move(wholeText)),
      m_findField(named(new QLineEdit(this), "FindField")),
      m_replaceField(named(new QLineEdit, "ReplaceField")),
      m_matchCase(named(new QCheckBox(QStringLiteral("Match case"), this), "FindMatchCase")),
      m_wholeWord(named(new QCheckBox(QStringLiteral("Whole word"), this), "FindWholeWord")),
      m_expression(
          named(new QCheckBox(QStringLiteral("Regular expression"), this), "FindExpression")),
      m_status(named(new QLabel(this), "FindStatus")), m_replaceRow(new QWidget(this)) {
    setObjectName(QStringLiteral("FindBar"));
    // The look of the window's other fields, not the editor's page colours and fixed font.
    QPalette palette = QApplication::palette();
    // A child takes each colour it has not set itself from its parent. Marking every role as set
    // keeps the editor's page colours from coming through.
    palette.setResolveMask(~QPalette::ResolveMask(0));
    setPalette(palette);
    setFont(QApplication::font());
    setAutoFillBackground(true);
    m_findField->setPlaceholderText(QStringLiteral("Suchen nach"));
    m_replaceField->setPlaceholderText(QStringLiteral("Ersetzen durch"));
    // A child that was not hidden explicitly would appear together with the editor.
    hide();

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 3, 4, 3);
    rows->setSpacing(3);
    QHBoxLayout* findRow = row(rows);
    findRow->addWidget(m_findField, 1);
    QPushButton* previous = button("Previous", "FindPrevious", this);
    QPushButton* next = button("Next", "FindNext", this);
    findRow->addWidget(previous);
    findRow->addWidget(next);
    auto* close = named(new QToolButton(this), "FindClose");
    close->setText(QStringLiteral("\u00D7"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setAutoRaise(true);
    findRow->addWidget(close);

    QHBoxLayout* optionRow = row(rows);
    for (QCheckBox* box : {m_matchCase, m_wholeWord, m_expression}) {
        box->setFocusPolicy(Qt::NoFocus);
        optionRow->addWidget(box);
    }
    optionRow->addWidget(m_status, 1);

    auto* replaceLayout = new QHBoxLayout(m_replaceRow);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    replaceLayout->setSpacing(4);
    m_replaceField->setParent(m_replaceRow);
    replaceLayout->addWidget(m_replaceField, 1);
    QPushButton* replace = button("Replace", "ReplaceOne", m_replaceRow);
    QPushButton* replaceAllButton = button("Replace All", "ReplaceAll", m_replaceRow);
    replaceLayout->addWidget(replace);
    replaceLayout->addWidget(replaceAllButton);
    // The row is a widget and not a bare layout, so prepare can show or hide the field and both
    // buttons with one call.
    rows->addWidget(m_replaceRow);

    connect(previous, &QPushButton::clicked, this, [this] {
        (void)find(FindDirection::Backward); // says itself when nothing is found
    });
    connect(next, &QPushButton::clicked, this, [this] {
        (void)find(FindDirection::Forward); // says itself when nothing is found
    });
    connect(close, &QToolButton::clicked, this, &FindBar::closeRequested);
    connect(replace, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(replaceAllButton, &QPushButton::clicked, this, &FindBar::replaceEverything);
    // textEdited comes from the user's typing only: setText in prepare and setQuery does not clear
    // the status this way.
    connect(m_findField, &QLineEdit::textEdited, m_status, &QLabel::clear);
}

// An empty `text` keeps the query of the last search. The size is adjusted after the replace row
// is shown or hidden, as the row changes the height the bar needs.
void FindBar::prepare(bool withReplace, const QString& text) {
    m_replaceRow->setVisible(withReplace);
    if (!text.isEmpty()) {
        m_findField->setText(text);
    }
    m_status->clear();
    adjustSize();
    m_findField->setFocus(Qt::ShortcutFocusReason);
    m_findField->selectAll();
}

QString FindBar::text() const {
    return m_findField->text();
}

// The values go by position, so their order must stay that of the members of FindOptions.
FindOptions FindBar::options() const {
    return {m_matchCase->isChecked(), m_wholeWord->isChecked(), m_expression->isChecked()};
}

void FindBar::setQuery(const QString& text, FindOptions options) {
    m_findField->setText(text);
    m_matchCase->setChecked(options.matchCase);
    m_wholeWord->setChecked(options.wholeWord);
    m_expression->setChecked(options.regularExpression);
}

// m_wholeText may change the document, so callers take the cursor only after this call. It runs
// for a wrong expression too, but not for an empty query, which also leaves the status as it was.
std::optional<QRegularExpression> FindBar::usablePattern() {
    if (text().isEmpty()) {
        return std::nullopt;
    }
    m_wholeText();
    QRegularExpression pattern = findPattern(text(), options());
    if (!pattern.isValid()) {
        m_status->setText(QStringLiteral("Ungültiger regulärer Ausdruck: ") +
                          pattern.errorString());
        return std::nullopt;
    }
    return pattern;
}

bool FindBar::find(FindDirection direction) {
    const std::optional<QRegularExpression> pattern = usablePattern();
    if (!pattern) {
        return false;
    }
    // The search starts at the edge of the selection, so repeating it moves on: with characters 3
    // to 6 selected, forward looks from 6 and backward for a match that begins before 3.
    const FoundMatch found = findMatch(*pattern, m_editor.textCursor(), direction);
    // A null cursor means either no match or an expression that gave up on a line; notFoundNotice
    // tells the two apart. The editor's selection stays as it was.
    if (found.match.isNull()) {
        m_status->setText(notFoundNotice(found));
        return false;
    }
    m_status->clear();
    m_editor.setTextCursor(found.match);
    m_editor.ensureCursorVisible();
    return true;
}

// With no match selected yet, the first call only selects one and the second replaces it. A
// selection counts only if the pattern matches it from its start exactly to its end.
void FindBar::replaceOne() {
    const std::optional<QRegularExpression> pattern = usablePattern();
    if (!pattern) {
        return;
    }
    QTextCursor selection = m_editor.textCursor();
    const QRegularExpressionMatch match = matchOfSelection(*pattern, selection);
    if (match.hasMatch()) {
        // insertText works on a copy of the editor's cursor and leaves it behind the new text.
        // Handing it back lets the search below go on from there, so replacing "a" by "aa" does
        // not find the new text at once.
        selection.insertText(
            replacementFor(match, m_replaceField->text(), options().regularExpression));
        m_editor.setTextCursor(selection);
    }
    (void)find(FindDirection::Forward); // says itself when nothing is left
}

void FindBar::replaceEverything() {
    const std::optional<QRegularExpression> pattern = usablePattern();
    if (!pattern) {
        return;
    }
    const Replaced replaced = replaceAll(*m_editor.document(), *pattern, m_replaceField->text(),
                                         options().regularExpression);
    QString status = replaced.count == 0 ? QStringLiteral("Nichts gefunden")
                                         : QStringLiteral("%1 ersetzt").arg(replaced.count);
    if (replaced.gaveUpOnLine >= 0) {
        status = (replaced.count == 0 ? QString() : status + QStringLiteral(", ")) +
                 gaveUpNotice(replaced.gaveUpOnLine);
    }
    m_status->setText(status);
}

// Gets the keys that the focused field has left unhandled. Enter replaces when the replace field
// has the focus, whatever Shift says; elsewhere Shift turns the search backward.
void FindBar::keyPressEvent(QKeyEvent* event) {
    const bool backward = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Escape:
        emit closeRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_replaceField->hasFocus()) {
            replaceOne();
        } else {
            (void)find(backward ? FindDirection::Backward : FindDirection::Forward);
        }
        return;
    default:
        break;
    }
    if (editorCommandFor(*event)) {
        // The editor's own keys go on to the editor, the bar's parent.
        event->ignore();
        return;
    }
    // Whatever the fields leave must not reach the editor's text.
    event->accept();
}

void FindBar::forgetResult() {
    m_status->clear();
}

} // namespace quelltruhe

/*
 * Checks an Editor by sending it key events, or calling it directly, and comparing text, cursor,
 * geometry and find bar afterwards. Each test function and each data row gets a new, focused
 * Editor from init(), so no text, undo history or query carries over. Cursor positions are those
 * of QTextDocument, where a line break counts as one character, while editorText() gives each
 * break back as \r\n. The bar's widgets are reached by object name, and a modal dialog is answered
 * by a timer set before the key that opens it.
 */
#include "ui/Editor.h"
#include "ui/editor/FindBar.h"
#include "ui/editor/LineNumberMargin.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>

using namespace quelltruhe;

// Lets std::string be the type of a data column, for addColumn(), QFETCH and QTEST.
Q_DECLARE_METATYPE(std::string)

namespace {

std::string lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "Line " + std::to_string(i) + (i < count ? "\r\n" : "");
    }
    return text;
}

// Answers the next modal dialog once it is open.
void answerDialog(std::function<void(QInputDialog&)> answer) {
    // Has to be set before the key is pressed: the key press does not return until the dialog
    // closes, and the zero timer fires in the dialog's own event loop.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        // Without an open input dialog the check fails and leaves this lambda only; the test
        // function goes on to its own comparisons.
        QVERIFY(dialog);
        answer(*dialog);
    });
}

} // namespace

// Qt Test finds the private slots by name and runs them in the order declared. A slot ending in
// _data fills the table for the slot of the same name, which then runs once for each row.
class EditorCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void marginMakesRoomForTheLastLineNumber_data();
    void marginMakesRoomForTheLastLineNumber();
    void ctrlGGoesToTheLineAsked();
    void goToLineClampsToTheText();
    void enterKeepsTheIndentation_data();
    void enterKeepsTheIndentation();
    void enterWaitsUntilTheTextIsFilledIn();
    void findBarFindsOnWithF3AndBack();
    void findBarWorksInsideTheEditorsPlace();
    void editorKeysWinOverTheWindowsShortcuts();
    void replaceTakesOneMatchAtATime();
    void replaceAllIsOneUndoStep();
    void openingATextIsTheFloorOfUndo();

  private:
    // Asked of the Editor at each call, since init() replaces the Editor and its bar with it.
    FindBar& findBar() { return m_editor->findBar(); }
    // Finds a widget of the bar by type and object name, also while it is hidden. The result is
    // null when either does not fit, so a renamed widget in the bar has to be renamed here too.
    template <typename Widget> Widget* barChild(const char* name) {
        return findBar().findChild<Widget*>(QString::fromUtf8(name));
    }

    std::unique_ptr<Editor> m_editor;
};

void EditorCommandsTest::init() {
    // The Editor of the test before is destroyed here, once the new one is made.
    m_editor = std::make_unique<Editor>();
    m_editor->setFont(QFont(QStringLiteral("Courier New"), 10));
    m_editor->resize(600, 400);
    m_editor->show();
    // Layout and focus count only for a window that is on screen. If this check fails, Qt Test
    // skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    m_editor->setFocus();
}

void EditorCommandsTest::marginMakesRoomForTheLastLineNumber_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("digits");

    // Two digits at least, so the text does not move while the first lines are written.
    QTest::newRow("1") << 1 << 2;
    // 10 is the first number that fills the two digits, so the margin must be as wide as for 1
    // line.
    QTest::newRow("10") << 10 << 2;
    QTest::newRow("1000") << 1000 << 4;
    QTest::newRow("100000") << 100000 << 6;
}

void EditorCommandsTest::marginMakesRoomForTheLastLineNumber() {
    QFETCH(int, lineCount);
    QFETCH(int, digits);
    const QRect place = m_editor->geometry();
    m_editor->setEditorText(lines(lineCount));
    // setEditorText() may return before the whole text is in, and the width depends on the last
    // line number.
    m_editor->ensureFilled();

    const auto* margin = m_editor->findChild<LineNumberMargin*>();
    // The limits are measured in the editor's font, as strings of nines. For 1000 lines the margin
    // must be more than 2 pixels wider than "9999" and less than 10 pixels wider than "99999".
    const QFontMetrics metrics(m_editor->font());
    // Room for the digits and a gap, but not for one digit more.
    QVERIFY(margin->width() > metrics.horizontalAdvance(QString(digits, u'9')) + 2);
    QVERIFY(margin->width() < metrics.horizontalAdvance(QString(digits + 1, u'9')) + 10);
    // The text begins right of the margin; the editor keeps its place.
    QCOMPARE(m_editor->viewport()->geometry().left(), margin->geometry().right() + 1);
    // The margin takes its room from the text area, so the editor's outer rectangle must be the
    // one noted before the text was set.
    QCOMPARE(m_editor->geometry(), place);
}

void EditorCommandsTest::ctrlGGoesToTheLineAsked() {
    m_editor->setEditorText(lines(500));
    QString caption;
    // Capturing the local by reference is sound because the key click below returns only after the
    // dialog was answered.
    answerDialog([&caption](QInputDialog& dialog) {
        caption = dialog.windowTitle();
        dialog.setIntValue(321);
        dialog.accept();
    });
    QTest::keyClick(m_editor.get(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(caption, QStringLiteral("Go to Line"));
    QCOMPARE(m_editor->textCursor().blockNumber(), 320);
    QCOMPARE(m_editor->textCursor().positionInBlock(), 0);
    // Scrolled to it.
    QVERIFY(m_editor->viewport()->rect().contains(m_editor->cursorRect()));

    answerDialog([](QInputDialog& dialog) {
        dialog.setIntValue(5);
        dialog.reject();
    });
    QTest::keyClick(m_editor.get(), Qt::Key_G, Qt::ControlModifier);
    // A cancelled dialog must not use the number already entered in it: 5 would be block 4.
    QCOMPARE(m_editor->textCursor().blockNumber(), 320);
}

void EditorCommandsTest::goToLineClampsToTheText() {
    m_editor->setEditorText(lines(3));
    m_editor->goToLine(99);
    QCOMPARE(m_editor->textCursor().blockNumber(), 2);
    m_editor->goToLine(0);
    QCOMPARE(m_editor->textCursor().blockNumber(), 0);
}

void EditorCommandsTest::enterKeepsTheIndentation_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<std::string>("expected");

    // from and to are the two ends of the selection before Enter; equal values mean a plain
    // cursor. Here 6 is the end of the line: two tabs and four characters.
    QTest::newRow("tabs") << std::string("\t\tIf a") << 6 << 6 << std::string("\t\tIf a\r\n\t\t");
    QTest::newRow("spaces") << std::string("    x") << 5 << 5 << std::string("    x\r\n    ");
    QTest::newRow("mixed") << std::string(" \t x") << 4 << 4 << std::string(" \t x\r\n \t ");
    QTest::newRow("none") << std::string("x") << 1 << 1 << std::string("x\r\n");
    // Only the indentation before the cursor, so the rest of the line keeps its own.
    QTest::newRow("inside the indentation")
        << std::string("    x") << 2 << 2 << std::string("  \r\n    x");
    QTest::newRow("middle of a line") << std::string("\tab") << 2 << 2 << std::string("\ta\r\n\tb");
    QTest::newRow("selection replaced")
        << std::string("\tIf a") << 1 << 5 << std::string("\t\r\n\t");
    // The break counts as one position: "If" takes 0 and 1, the break 2, the spaces 3 and 4, "a"
    // 5, so the end is 6 and not 7.
    QTest::newRow("second line") << std::string("If\r\n  a") << 6 << 6
                                 << std::string("If\r\n  a\r\n  ");
}

void EditorCommandsTest::enterKeepsTheIndentation() {
    QFETCH(std::string, text);
    QFETCH(int, from);
    QFETCH(int, to);
    m_editor->setEditorText(text);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(from);
    // The first setPosition() puts down the anchor, this one moves only the cursor, which selects
    // the text between them.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);

    QTest::keyClick(m_editor.get(), Qt::Key_Return);
    QTEST(m_editor->editorText(), "expected");
    QVERIFY(edits.count() > 0);
    // One Ctrl+Z has to take back the break, the copied indentation and the removal of a selection
    // together.
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->editorText(), text);
}

// Enter while the text is being filled in goes in once the whole text is there, where the
// cursor stands, as any typed key does.
void EditorCommandsTest::enterWaitsUntilTheTextIsFilledIn() {
    // Long enough that the text is not all in when setEditorText() returns, which the check before
    // the key press confirms.
    const std::string text = lines(20000);
    m_editor->setEditorText(text);
    QVERIFY(!m_editor->isFilled());
    QTest::keyClick(m_editor.get(), Qt::Key_Return);
    QVERIFY(m_editor->isFilled());
    // The cursor still stood at 0, so the break comes before the first line, and with nothing in
    // front of the cursor no indentation is added.
    QCOMPARE(m_editor->editorText(), "\r\n" + text);
}

void EditorCommandsTest::findBarFindsOnWithF3AndBack() {
    m_editor->setEditorText("If a\r\n  b = a\r\nEndIf ; a");
    QTest::keyClick(m_editor.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(findBar().isVisible());
    auto* field = barChild<QLineEdit>("FindField");
    QVERIFY(field->hasFocus());

    QTest::keyClicks(field, "a");
    QTest::keyClick(field, Qt::Key_Return);
    // The three "a" stand at 3, 11 and 21, each break counted as one position. Return, F3 and
    // their Shift forms step through these, whether the field or the text gets the key.
    QCOMPARE(m_editor->textCursor().selectionStart(), 3);
    QTest::keyClick(field, Qt::Key_F3);
    QCOMPARE(m_editor->textCursor().selectionStart(), 11);
    // F3 in the text too; Shift+F3 goes back.
    QTest::keyClick(m_editor.get(), Qt::Key_F3);
    QCOMPARE(m_editor->textCursor().selectionStart(), 21);
    QTest::keyClick(m_editor.get(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(m_editor->textCursor().selectionStart(), 11);
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(m_editor->textCursor().selectionStart(), 3);

    // The options reach the search.
    barChild<QCheckBox>("FindMatchCase")->setChecked(true);
    field->setText(QStringLiteral("ENDIF"));
    QTest::keyClick(field, Qt::Key_Return);
    // With the case matched, "ENDIF" is not "EndIf", so the search fails and the selection stays
    // on the match at 3.
    QCOMPARE(m_editor->textCursor().selectionStart(), 3);
    QCOMPARE(barChild<QLabel>("FindStatus")->text(), QStringLiteral("Nichts gefunden"));
    barChild<QCheckBox>("FindExpression")->setChecked(true);
    field->setText(QStringLiteral("("));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(barChild<QLabel>("FindStatus")
                ->text()
                .startsWith(QStringLiteral("Ungültiger regulärer Ausdruck: ")));

    // The selected text is what Ctrl+F looks for.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(findBar().isHidden());
    QVERIFY(m_editor->hasFocus());
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    // Opening the bar again replaces the "(" left in the field by the selected "If".
    QTest::keyClick(m_editor.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("If"));
}

void EditorCommandsTest::findBarWorksInsideTheEditorsPlace() {
    m_editor->setEditorText(lines(100));
    const QRect place = m_editor->geometry();
    // Noted before the bar opens, to show later that only the top edge moves and that closing the
    // bar gives the room back.
    const QRect textArea = m_editor->viewport()->geometry();

    QTest::keyClick(m_editor.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(barChild<QLineEdit>("ReplaceField")->isVisible());
    QCOMPARE(m_editor->geometry(), place);
    QCOMPARE(m_editor->viewport()->geometry().top(), findBar().geometry().bottom() + 1);
    QCOMPARE(m_editor->viewport()->geometry().bottom(), textArea.bottom());

    // Ctrl+F shows the bar without the replace row.
    QTest::keyClick(m_editor.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!barChild<QLineEdit>("ReplaceField")->isVisible());
    QCOMPARE(m_editor->viewport()->geometry().top(), findBar().geometry().bottom() + 1);

    // Sent to the editor and not to the bar: Escape closes the bar from the text as well.
    QTest::keyClick(m_editor.get(), Qt::Key_Escape);
    QCOMPARE(m_editor->viewport()->geometry(), textArea);
}

void EditorCommandsTest::editorKeysWinOverTheWindowsShortcuts() {
    // Both shortcuts apply to the whole window, so they compete with the editor for the same keys.
    // As locals they are gone before the next init() destroys their parent.
    QShortcut windowFind(QKeySequence(QStringLiteral("Ctrl+F")), m_editor.get());
    QShortcut windowNext(QKeySequence(QStringLiteral("F3")), m_editor.get());
    QSignalSpy findTaken(&windowFind, &QShortcut::activated);
    QSignalSpy nextTaken(&windowNext, &QShortcut::activated);
    m_editor->setEditorText("If a");
    // Without a search of the editor's own, F3 is the window's (the archive search's next result).
    QTest::keyClick(m_editor.get(), Qt::Key_F3);
    QCOMPARE(nextTaken.count(), 1);
    QVERIFY(findBar().isHidden());

    QTest::keyClick(m_editor.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(findBar().isVisible());
    QCOMPARE(findTaken.count(), 0);
    QTest::keyClicks(barChild<QLineEdit>("FindField"), "a");
    // Return was never pressed in the field: typing "a" is enough to make F3 the editor's, so the
    // window's count stays at 1.
    QTest::keyClick(m_editor.get(), Qt::Key_F3);
    QCOMPARE(nextTaken.count(), 1);
    QCOMPARE(m_editor->textCursor().selectionStart(), 3);
}

void EditorCommandsTest::replaceTakesOneMatchAtATime() {
    m_editor->setEditorText("a = a + A");
    // The options are match case, whole word and regular expression, in that order. The search is
    // made before the bar opens, and the replacing below still goes by its case option.
    QVERIFY(m_editor->findInEditor(QStringLiteral("a"), {true, false, false}));
    QCOMPARE(m_editor->textCursor().selectionStart(), 0);
    QTest::keyClick(m_editor.get(), Qt::Key_H, Qt::ControlModifier);
    barChild<QLineEdit>("ReplaceField")->setText(QStringLiteral("x"));
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);

    barChild<QPushButton>("ReplaceOne")->click();
    // Replacing the match at 0 moves on to the next one, at 4, and selects it without replacing
    // it.
    QCOMPARE(m_editor->editorText(), std::string("x = a + A"));
    QCOMPARE(m_editor->textCursor().selectedText(), QStringLiteral("a"));
    QCOMPARE(m_editor->textCursor().selectionStart(), 4);
    QVERIFY(edits.count() > 0);
    // Enter in the replace field replaces too; then no match is left ("A" differs in case).
    barChild<QLineEdit>("ReplaceField")->setFocus();
    QTest::keyClick(barChild<QLineEdit>("ReplaceField"), Qt::Key_Return);
    QCOMPARE(m_editor->editorText(), std::string("x = x + A"));
    barChild<QPushButton>("ReplaceOne")->click();
    QCOMPARE(m_editor->editorText(), std::string("x = x + A"));
    QCOMPARE(barChild<QLabel>("FindStatus")->text(), QStringLiteral("Nichts gefunden"));
}

void EditorCommandsTest::replaceAllIsOneUndoStep() {
    m_editor->setEditorText("a = a + A\r\nb$ = a$");
    QTest::keyClick(m_editor.get(), Qt::Key_H, Qt::ControlModifier);
    // Whole word with the case ignored matches at 0, 4 and 8 of the first line. "a$" is passed
    // over because "$" belongs to the word, hence 3 replacements.
    findBar().setQuery(QStringLiteral("a"), {false, true, false});
    barChild<QLineEdit>("ReplaceField")->setText(QStringLiteral("y"));
    barChild<QPushButton>("ReplaceAll")->click();
    QCOMPARE(m_editor->editorText(), std::string("y = y + y\r\nb$ = a$"));
    QCOMPARE(barChild<QLabel>("FindStatus")->text(), QStringLiteral("3 ersetzt"));
    m_editor->setFocus();
    // A single undo must bring back all three places.
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->editorText(), std::string("a = a + A\r\nb$ = a$"));
    // Ctrl+Y redoes, as Ctrl+Shift+Z does.
    QTest::keyClick(m_editor.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_editor->editorText(), std::string("y = y + y\r\nb$ = a$"));
    // What the bar said belongs to this text, not to the next file's.
    m_editor->setEditorText("a");
    QCOMPARE(barChild<QLabel>("FindStatus")->text(), QString());
}

void EditorCommandsTest::openingATextIsTheFloorOfUndo() {
    m_editor->setEditorText("first");
    QTest::keyClicks(m_editor.get(), "typed ");
    m_editor->setEditorText("second");
    // Neither the typed text nor the change from "first" to "second" may be undone, or Ctrl+Z
    // would bring back another file's text.
    QVERIFY(!m_editor->document()->isUndoAvailable());
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->editorText(), std::string("second"));

    QTest::keyClick(m_editor.get(), Qt::Key_Home);
    QTest::keyClicks(m_editor.get(), "x");
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    // One undo more than there are edits: it must change nothing, and must leave the redo of "x"
    // in place for the Ctrl+Y below.
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->editorText(), std::string("second"));
    QTest::keyClick(m_editor.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_editor->editorText(), std::string("xsecond"));

    // Also when the text comes while the editor is hidden (on the other tab) and is filled in
    // when shown.
    m_editor->hide();
    // Set while "xsecond" still has an edit to undo, so the history must be dropped on this path
    // too.
    m_editor->setEditorText("third");
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    m_editor->setFocus();
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->editorText(), std::string("third"));
    QVERIFY(!m_editor->document()->isUndoAvailable());
}

// Makes a main() with a QApplication, which widgets need. The class is declared in a .cpp, so its
// moc output has to be included after it.
QTEST_MAIN(EditorCommandsTest)
#include "EditorCommandsTest.moc"

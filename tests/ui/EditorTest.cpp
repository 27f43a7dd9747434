#include "ui/Editor.h"

#include "ui/TextCodec.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#if !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

using quelltruhe::decodeText;
using quelltruhe::Editor;

Q_DECLARE_METATYPE(std::string)

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; its header comes with the sanitizer's development files.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The bytes the program holds allocated now, from the allocator in use.
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace

class EditorTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void givesBackTheBytesItWasGiven_data();
    void givesBackTheBytesItWasGiven();
    void replacedTextGivesItsMemoryBack();
    void userEditsAreReported();
    void typedLineBreaksAreCrLf();
    void typedTextKeepsTheEncodingOfTheTextSet_data();
    void typedTextKeepsTheEncodingOfTheTextSet();
    void quietCutMovesTheSelectionWithoutReport();
    void pastedTextBreaksLinesAsTheFileDoes_data();
    void pastedTextBreaksLinesAsTheFileDoes();
    void textOutsideWindows1252IsConvertedOnlyWhenAsked();
    void hiddenEditorIsFilledWhenShown();
    void filledTextShowsItsBeginning_data();
    void filledTextShowsItsBeginning();
    void largeTextIsFilledInSlices_data();
    void largeTextIsFilledInSlices();
    void aLeftTextIsFreedLater_data();
    void aLeftTextIsFreedLater();
    void aChangedTextKeepsTheReadersPlace_data();
    void aChangedTextKeepsTheReadersPlace();
    void aTabIsAsWideAsOnThePage();
    void aLongLineIsFilledInFewPieces();
    void keysWhileFillingFinishTheFillingFirst();
    void theCursorStopsBlinkingOnAVeryLongLine();

  private:
    std::unique_ptr<Editor> m_editor;
};

void EditorTest::init() {
    m_editor = std::make_unique<Editor>();
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void EditorTest::givesBackTheBytesItWasGiven_data() {
    QTest::addColumn<std::string>("text");

    QTest::newRow("empty") << std::string();
    QTest::newRow("UTF-8 with mark and umlauts") << std::string("\xEF\xBB\xBF; Gr\xC3\xB6\xC3\x9F"
                                                                "e\r\nDebug \"\xC3\xA4\"");
    QTest::newRow("Windows-1252 with umlauts") << std::string("; Gr\xF6\xDF"
                                                              "e\r\nDebug \"\xE4\"");
    // Plain-text conversion would turn these into ordinary spaces.
    QTest::newRow("non-breaking spaces") << std::string("a\xC2\xA0"
                                                        "b\r\nc\xA0"
                                                        "d");
    QTest::newRow("empty lines at both ends") << std::string("\r\n\tIf a\r\n\r\n");
    QTest::newRow("Windows-1252 unassigned bytes") << std::string("\x81\x8D\x8F\x90\x9D");
    // The paragraph separator and the frame marks are the document's own; as characters of the
    // text they must not become line breaks.
    QTest::newRow("characters the document reserves") << std::string("a\xE2\x80\xA9"
                                                                     "b\xEF\xB7\x90"
                                                                     "c\xEF\xB7\x91"
                                                                     "d\r\n\xE2\x80\xA8");
    // Characters beyond the 16-bit range whose second half has the number of a stand-in for
    // those (U+1F400, U+10000, U+20001, U+10002), one of them just before a reserved one.
    QTest::newRow("characters beyond the 16-bit range") << std::string("; \xF0\x9F\x90\x80 "
                                                                       "\xF0\x90\x80\x80 "
                                                                       "\xF0\xA0\x80\x81 "
                                                                       "\xF0\x90\x80\x82"
                                                                       "\xE2\x80\xA9");
}

void EditorTest::givesBackTheBytesItWasGiven() {
    QFETCH(std::string, text);
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);
    m_editor->setEditorText(text);
    QCOMPARE(m_editor->editorText(), text);
    QCOMPARE(edits.count(), 0);

    // A hidden editor keeps the bytes and gives the same text before and after filling.
    Editor hidden;
    hidden.setEditorText(text);
    QVERIFY(!hidden.isFilled());
    QCOMPARE(hidden.editorText(), text);
    hidden.ensureFilled();
    QVERIFY(hidden.isFilled());
    QCOMPARE(hidden.editorText(), text);
}

// A large text's room goes with it, whatever replaces it: even a text short enough to live in
// the string itself.
void EditorTest::replacedTextGivesItsMemoryBack() {
    Editor hidden;
    const std::string large(32 << 20, 'x');
    hidden.setEditorText(large);
    const std::size_t holding = allocatedBytes();
    hidden.setEditorText("kurz");
    QVERIFY(allocatedBytes() + large.size() <= holding);
    QCOMPARE(hidden.editorText(), std::string("kurz"));
}

void EditorTest::userEditsAreReported() {
    m_editor->setEditorText("If");
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);
    QTest::keyClick(m_editor.get(), Qt::Key_End);
    QCOMPARE(edits.count(), 0);
    QTest::keyClicks(m_editor.get(), " a");
    QVERIFY(edits.count() > 0);
    const auto typed = edits.count();
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(edits.count() > typed);
}

void EditorTest::typedLineBreaksAreCrLf() {
    m_editor->setEditorText("ab");
    QTest::keyClick(m_editor.get(), Qt::Key_Home);
    QTest::keyClick(m_editor.get(), Qt::Key_Right);
    QTest::keyClick(m_editor.get(), Qt::Key_Return);
    // Shift+Enter makes a plain line break too, not a line separator inside the line.
    QTest::keyClick(m_editor.get(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(m_editor->editorText(), std::string("a\r\n\r\nb"));
}

void EditorTest::typedTextKeepsTheEncodingOfTheTextSet_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("afterTyping");

    QTest::newRow("Windows-1252") << std::string("\xE4") << std::string("\xE4\xFC");
    QTest::newRow("ASCII") << std::string("If") << std::string("If\xFC");
    QTest::newRow("UTF-8 without mark")
        << std::string("\xC3\xA4") << std::string("\xC3\xA4\xC3\xBC");
    QTest::newRow("UTF-8 with mark")
        << std::string("\xEF\xBB\xBF\xC3\xA4") << std::string("\xEF\xBB\xBF\xC3\xA4\xC3\xBC");
}

void EditorTest::typedTextKeepsTheEncodingOfTheTextSet() {
    QFETCH(std::string, text);
    m_editor->setEditorText("\xE4");
    m_editor->setEditorText(text);
    QTest::keyClick(m_editor.get(), Qt::Key_End);
    // keyClicks() knows only ASCII.
    QTest::sendKeyEvent(QTest::Click, m_editor.get(), Qt::Key_Udiaeresis, QStringLiteral("ü"),
                        Qt::NoModifier);
    QTEST(m_editor->editorText(), "afterTyping");
}

void EditorTest::quietCutMovesTheSelectionWithoutReport() {
    m_editor->setEditorText("If a\r\nEndIf");
    m_editor->selectAll();
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);
    m_editor->cutQuietly();
    QCOMPARE(m_editor->editorText(), std::string());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("If a\nEndIf"));
    QCOMPARE(edits.count(), 0);
}

void EditorTest::pastedTextBreaksLinesAsTheFileDoes_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<std::string>("afterPasting");

    QTest::newRow("CR LF, CR and LF")
        << QStringLiteral("1\r\n2\r3\n4") << std::string("<1\r\n2\r\n3\r\n4>");
    // A paragraph separator breaks the line; the other characters stay as they are.
    QTest::newRow("separators, tab and non-breaking space")
        << QStringLiteral("1\u20292\u2028\t\u00A0")
        << std::string("<1\r\n2\xE2\x80\xA8\t\xC2\xA0>");
    QTest::newRow("ending with a line break") << QStringLiteral("1\n") << std::string("<1\r\n>");
}

// Pasted over a selection, in one undo step.
void EditorTest::pastedTextBreaksLinesAsTheFileDoes() {
    QFETCH(QString, pasted);
    QFETCH(std::string, afterPasting);
    const std::string text = "\xEF\xBB\xBF<ab>";
    m_editor->setEditorText(text);
    QTextCursor selection(m_editor->document());
    selection.setPosition(1);
    selection.setPosition(3, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(selection);
    QApplication::clipboard()->setText(pasted);
    m_editor->paste();
    QCOMPARE(m_editor->editorText(), "\xEF\xBB\xBF" + afterPasting);
    m_editor->undo();
    QCOMPARE(m_editor->editorText(), text);
}

void EditorTest::textOutsideWindows1252IsConvertedOnlyWhenAsked() {
    m_editor->setEditorText("Gr\xFC\xDF");
    QVERIFY(m_editor->textFitsEncoding());
    QTest::keyClick(m_editor.get(), Qt::Key_End);
    QTest::sendKeyEvent(QTest::Click, m_editor.get(), Qt::Key_unknown, QStringLiteral("→"),
                        Qt::NoModifier);
    QVERIFY(!m_editor->textFitsEncoding());
    m_editor->convertToUtf8();
    QVERIFY(m_editor->textFitsEncoding());
    QCOMPARE(m_editor->editorText(), std::string("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\xE2\x86\x92"));
}

void EditorTest::filledTextShowsItsBeginning_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("hiddenFirst");
    QTest::newRow("one piece, shown") << 60 << false;
    QTest::newRow("one piece, shown later") << 60 << true;
    QTest::newRow("many pieces, shown") << 20000 << false;
    QTest::newRow("many pieces, shown later") << 20000 << true;
}

// The scroll bar and the lines on screen agree: both at the top of the new text.
void EditorTest::filledTextShowsItsBeginning() {
    QFETCH(int, lines);
    QFETCH(bool, hiddenFirst);
    m_editor->resize(400, 300);
    std::string text;
    for (int line = 0; line < lines; ++line) {
        text += "Debug " + std::to_string(line) + "\r\n";
    }
    if (hiddenFirst) {
        m_editor->hide();
    }
    m_editor->setEditorText(text);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    QTRY_VERIFY(m_editor->isFilled());
    QCoreApplication::processEvents();
    QCOMPARE(m_editor->verticalScrollBar()->value(), 0);
    QVERIFY(m_editor->verticalScrollBar()->maximum() > 0);
    QCOMPARE(m_editor->textCursor().position(), 0);
}

void EditorTest::hiddenEditorIsFilledWhenShown() {
    m_editor->setEditorText("If a\r\nEndIf");
    m_editor->hide();
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);
    // The text of a file opened earlier goes at once.
    m_editor->setEditorText("; neu");
    QVERIFY(m_editor->document()->isEmpty());
    m_editor->show();
    QVERIFY(m_editor->isFilled());
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("; neu"));
    QCOMPARE(edits.count(), 0);
}

// The page writes a tab as four spaces; the editor shows it as wide, in the window's font and
// in any other.
void EditorTest::aTabIsAsWideAsOnThePage() {
    for (const QFont& font : {QFont(QStringLiteral("Courier New"), 10), QFont()}) {
        m_editor->setFont(font);
        m_editor->setEditorText("\tX\r\n    X");
        QTextCursor cursor(m_editor->document());
        cursor.setPosition(1);
        const int afterTab = m_editor->cursorRect(cursor).left();
        cursor.setPosition(7);
        QCOMPARE(afterTab, m_editor->cursorRect(cursor).left());
    }
}

// Each piece added to a line has the document lay the whole line out again: a line of a few
// MB filled in pieces of the same size would take minutes. The lines after it go in as usual.
void EditorTest::aLongLineIsFilledInFewPieces() {
    std::string text = "; ";
    for (int i = 0; i < 100000; ++i) {
        text += "Gr\xC3\xB6\xC3\x9F"
                "e ";
    }
    const std::string lineOfPieces = "Debug 1 ; " + std::string(40, 'x') + "\r\n";
    std::string rest;
    while (rest.size() < 200 * 1024) {
        rest += lineOfPieces;
    }
    m_editor->setEditorText(text + "\r\n" + rest);
    QSignalSpy pieces(m_editor->document(), &QTextDocument::contentsChange);
    QTRY_VERIFY(m_editor->isFilled());
    // 16 KB at a time would be 50 pieces for the long line alone and 13 for the rest.
    QVERIFY2(pieces.count() < 25, qPrintable(QString::number(pieces.count())));
    QCOMPARE(m_editor->editorText(), text + "\r\n" + rest);
}

void EditorTest::keysWhileFillingFinishTheFillingFirst() {
    std::string text;
    while (text.size() < 400 * 1024) {
        text += "Debug 1\r\n";
    }
    m_editor->setEditorText(text);
    QVERIFY(!m_editor->isFilled());
    // A modifier alone means nothing yet and lets the filling go on.
    QTest::keyClick(m_editor.get(), Qt::Key_Shift);
    QVERIFY(!m_editor->isFilled());
    // The read-only editor would drop a key that moves as well as one that writes.
    QTest::keyClick(m_editor.get(), Qt::Key_Down);
    QVERIFY(m_editor->isFilled());
    QTest::keyClick(m_editor.get(), Qt::Key_End);
    QTest::keyClick(m_editor.get(), 'Q');
    QCOMPARE(m_editor->editorText(), "Debug 1\r\nDebug 1Q" + text.substr(16));
}

// Every blink would draw the whole line again: on a line of some MB that is a core's whole time.
// The system's blinking comes back on other lines and for the other fields.
void EditorTest::theCursorStopsBlinkingOnAVeryLongLine() {
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int blinking = hints.cursorFlashTime();
    QVERIFY(blinking > 0);
    m_editor->setEditorText("If a\r\n" + std::string(100'000, 'x'));
    m_editor->ensureFilled();
    m_editor->activateWindow();
    m_editor->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    QCOMPARE(hints.cursorFlashTime(), blinking);
    QTest::keyClick(m_editor.get(), Qt::Key_Down);
    QCOMPARE(hints.cursorFlashTime(), 0);
    QTest::keyClick(m_editor.get(), Qt::Key_Up);
    QCOMPARE(hints.cursorFlashTime(), blinking);
    QTest::keyClick(m_editor.get(), Qt::Key_Down);
    m_editor->clearFocus();
    QCOMPARE(hints.cursorFlashTime(), blinking);
}

void EditorTest::largeTextIsFilledInSlices_data() {
    QTest::addColumn<std::string>("mark");
    QTest::addColumn<std::string>("line");

    // CR LF, characters of two code units and non-breaking spaces at all distances from the ends
    // of the pieces.
    QTest::newRow("UTF-8") << std::string()
                           << std::string("Debug \"\xF0\x9F\x98\x80\xC2\xA0\" ; Gr"
                                          "\xC3\xBC\xC3\x9F"
                                          "e");
    QTest::newRow("Windows-1252") << std::string()
                                  << std::string("Debug \"\xA0\x80\" ; Gr\xFC\xDF"
                                                 "e");
    // A mark inside the text is a character (a piece may begin with it), not a mark to drop.
    QTest::newRow("UTF-8 with marks") << std::string("\xEF\xBB\xBF")
                                      << std::string("\xEF\xBB\xBF; Gr\xC3\xBC\xC3\x9F"
                                                     "e");
}

void EditorTest::largeTextIsFilledInSlices() {
    QFETCH(std::string, mark);
    QFETCH(std::string, line);
    std::string text = mark;
    for (int number = 0; text.size() < 400 * 1024; ++number) {
        text += line + std::string(std::size_t(number % 7), 'x') + "\r\n";
    }
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);
    m_editor->setEditorText("; alt\r\n" + text);
    QVERIFY(!m_editor->isFilled());
    // A new text stops the filling of the one before.
    m_editor->setEditorText(text);
    QVERIFY(m_editor->isReadOnly());
    QCOMPARE(m_editor->editorText(), text);
    QTRY_VERIFY(m_editor->isFilled());
    QVERIFY(!m_editor->isReadOnly());
    QVERIFY(!m_editor->document()->isUndoAvailable());
    QCOMPARE(m_editor->editorText(), text);
    QCOMPARE(m_editor->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'),
             decodeText(text).text.replace("\r\n", "\n"));
    QCOMPARE(edits.count(), 0);
}

void EditorTest::aLeftTextIsFreedLater_data() {
    QTest::addColumn<std::string>("text");
    std::string lines;
    while (lines.size() < 2 * 1024 * 1024) {
        lines += "If a ; line\r\n";
    }
    // A line cut into pieces would be laid out again for each: seconds for a line of 3 MB.
    const std::string longLine(3 * 1024 * 1024, 'x');
    QTest::newRow("lines") << lines;
    QTest::newRow("one long line") << longLine;
    QTest::newRow("a long line between lines") << lines + longLine + "\r\n" + lines;
}

// Freeing a large text at once would hold the window up: the editor goes on with a new document
// that looks the same, and the one left goes later.
void EditorTest::aLeftTextIsFreedLater() {
    QFETCH(std::string, text);
    m_editor->setFont(QFont(QStringLiteral("Courier New"), 10));
    m_editor->setEditorText(text);
    m_editor->ensureFilled();
    const QPointer<QTextDocument> left = m_editor->document();
    const QFont font = left->defaultFont();
    const QTextOption option = left->defaultTextOption();
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);

    m_editor->setEditorText("kurz");
    QVERIFY(!left.isNull());
    QVERIFY(m_editor->document() != left);
    QCOMPARE(m_editor->editorText(), std::string("kurz"));
    QVERIFY(!m_editor->document()->isUndoAvailable());
    QCOMPARE(m_editor->document()->defaultFont(), font);
    QCOMPARE(m_editor->document()->defaultTextOption().tabStopDistance(), option.tabStopDistance());
    QCOMPARE(m_editor->document()->defaultTextOption().wrapMode(), option.wrapMode());
    QCOMPARE(m_editor->document()->documentMargin(), 0.0);
    QCOMPARE(edits.count(), 0);
    QTRY_VERIFY(left.isNull());
    QCOMPARE(m_editor->editorText(), std::string("kurz"));
}

namespace {

// A text of `lines` long lines, large enough to be filled in several slices.
std::string longLines(int lines) {
    std::string text;
    for (int line = 1; line <= lines; ++line) {
        text += "Debug " + std::string(200, 'w') + '_' + std::to_string(line) + "\r\n";
    }
    return text;
}

// The cursor's 0-based line and column, those of the other end of its selection, and the
// scroll bars' values.
struct Place {
    int line = 0;
    int column = 0;
    int anchorLine = 0;
    int anchorColumn = 0;
    int top = 0;
    int left = 0;
};

Place placeOf(const Editor& editor) {
    const QTextCursor cursor = editor.textCursor();
    const QTextBlock anchor = editor.document()->findBlock(cursor.anchor());
    return {cursor.blockNumber(),
            cursor.positionInBlock(),
            anchor.blockNumber(),
            cursor.anchor() - anchor.position(),
            editor.verticalScrollBar()->value(),
            editor.horizontalScrollBar()->value()};
}

} // namespace

Q_DECLARE_METATYPE(Place)

void EditorTest::aChangedTextKeepsTheReadersPlace_data() {
    QTest::addColumn<std::vector<int>>("lines");
    QTest::addColumn<quelltruhe::Placement>("placement");
    QTest::addColumn<bool>("hiddenMeanwhile");
    QTest::addColumn<bool>("scrolledMeanwhile");
    // -1: the last line, or the scroll bar's end.
    QTest::addColumn<Place>("expected");

    using enum quelltruhe::Placement;
    // The selection from line 1,999 to line 2,000.
    const Place kept{2000, 50, 1999, 10, 1990, 300};
    QTest::newRow("as long") << std::vector<int>{3000} << Kept << false << false << kept;
    // The place waits for the Edit tab to be shown.
    QTest::newRow("filled once shown") << std::vector<int>{3000} << Kept << true << false << kept;
    QTest::newRow("shorter") << std::vector<int>{1000} << Kept << false << false
                             << Place{-1, 0, -1, 0, -1, 300};
    // A file written in two goes: the place outlives the text shown first.
    QTest::newRow("short, then whole")
        << std::vector<int>{10, 3000} << Kept << false << false << kept;
    // The reader's new place wins over the old one.
    QTest::newRow("scrolled while filling")
        << std::vector<int>{3000} << Kept << false << true << Place{0, 0, 0, 0, 10, 0};
    QTest::newRow("another file") << std::vector<int>{3000} << Top << false << false << Place{};
}

void EditorTest::aChangedTextKeepsTheReadersPlace() {
    QFETCH(std::vector<int>, lines);
    QFETCH(quelltruhe::Placement, placement);
    QFETCH(bool, hiddenMeanwhile);
    QFETCH(bool, scrolledMeanwhile);
    QFETCH(Place, expected);
    m_editor->resize(400, 300);
    m_editor->setEditorText(longLines(3000));
    m_editor->ensureFilled();
    QTextCursor cursor(m_editor->document()->findBlockByNumber(1999));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10);
    cursor.setPosition(m_editor->document()->findBlockByNumber(2000).position() + 50,
                       QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->verticalScrollBar()->setValue(1990);
    m_editor->horizontalScrollBar()->setValue(300);
    for (const int count : lines) {
        if (hiddenMeanwhile) {
            m_editor->hide();
        }
        m_editor->setEditorText(longLines(count), placement);
        m_editor->show();
        if (scrolledMeanwhile) {
            QVERIFY(!m_editor->isFilled());
            m_editor->verticalScrollBar()->setValue(10);
        }
        QTRY_VERIFY(m_editor->isFilled());
    }
    const Place shown = placeOf(*m_editor);
    const int lastLine = m_editor->document()->blockCount() - 1;
    QCOMPARE(shown.line, expected.line < 0 ? lastLine : expected.line);
    QCOMPARE(shown.column, expected.column);
    QCOMPARE(shown.anchorLine, expected.anchorLine < 0 ? lastLine : expected.anchorLine);
    QCOMPARE(shown.anchorColumn, expected.anchorColumn);
    QCOMPARE(shown.top, expected.top < 0 ? m_editor->verticalScrollBar()->maximum() : expected.top);
    QCOMPARE(shown.left, expected.left);
}

QTEST_MAIN(EditorTest)
#include "EditorTest.moc"

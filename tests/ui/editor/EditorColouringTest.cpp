/*
 * Checks the colours the editor gives to code by reading them back from the layouts of its text
 * blocks. init provides a fresh, shown editor; a test sets or types text and lets paintedBlock
 * repaint, since a line gets its colours when it is painted. looksOf then turns the block's
 * formats into Look values to compare with the expected runs. A check without that repaint sees
 * the state of the last paint. Beside the looks themselves, the tests hold the editor to a line
 * length limit and to leaving text, undo history and change signals alone.
 */
#include "highlight/Vocabulary.h"
#include "ui/Editor.h"

#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

using namespace quelltruhe;

Q_DECLARE_METATYPE(std::string)

namespace {

// A run of a line's characters and the look it has on the page.
struct Look {
    int start = 0;
    int length = 0;
    QString colour;
    bool bold = false;
    bool italic = false;

    bool operator==(const Look&) const = default;
};

// Gives a failed comparison readable text: {0, 2, "#005050", true} becomes "0+2 #005050 bold".
QString describe(const QList<Look>& looks) {
    QStringList parts;
    for (const Look& look : looks) {
        parts << QStringLiteral("%1+%2 %3%4%5")
                     .arg(look.start)
                     .arg(look.length)
                     .arg(look.colour)
                     .arg(look.bold ? QStringLiteral(" bold") : QString())
                     .arg(look.italic ? QStringLiteral(" italic") : QString());
    }
    return parts.join(QStringLiteral(", "));
}

// Reads what the layout holds now and paints nothing itself. QColor::name gives lower-case digits,
// hence toUpper to match the expected values.
QList<Look> looksOf(const QTextBlock& block) {
    QList<Look> looks;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        looks.append({range.start, range.length,
                      range.format.foreground().color().name(QColor::HexRgb).toUpper(),
                      range.format.fontWeight() == QFont::Bold, range.format.fontItalic()});
    }
    return looks;
}

// Each line holds a keyword and a comment, so an empty list of looks means not coloured yet, never
// nothing to colour. The last line break adds one empty block at the end.
std::string manyLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "If a ; line\r\n";
    }
    return text;
}

} // namespace

Q_DECLARE_METATYPE(QList<Look>)

class EditorColouringTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void linesInViewHaveThePagesLooks_data();
    void linesInViewHaveThePagesLooks();
    void onlyLinesInViewAreColoured();
    void anEditedLineIsColouredAgain_data();
    void anEditedLineIsColouredAgain();
    void aLineTooLongForTypingStaysPlain();
    void aLineOfTheLimitIsStillColoured_data();
    void aLineOfTheLimitIsStillColoured();
    void aCharacterWindows1252LacksKeepsTheLinesColours();
    void colouringChangesNeitherTextNorHistory_data();
    void colouringChangesNeitherTextNorHistory();
    void anEditAfterColouringChangesOnlyItsOwnLines();
    void plainTextStaysReadableUnderADarkPalette();

  private:
    // repaint() paints before it returns, where update() would only queue it, so the block's
    // layout is current when the caller reads it. Only lines in view are painted; number counts
    // from 0.
    QTextBlock paintedBlock(int number) {
        m_editor->viewport()->repaint();
        return m_editor->document()->findBlockByNumber(number);
    }

    Vocabulary m_vocabulary = Vocabulary::builtIn();
    std::unique_ptr<Editor> m_editor;
};

// Qt Test calls this before every test function and every data row, so no text, undo step or added
// name carries over. The wait matters because a widget not yet exposed paints nothing, and lines
// would stay without colour.
void EditorColouringTest::init() {
    m_vocabulary = Vocabulary::builtIn();
    // A word of "list.txt" with an umlaut, in either encoding of a file.
    m_vocabulary.appendBuiltinName("Gr\xF6\xDF"
                                   "e");
    // The literal is split because a hex escape takes in every hex digit after it: the e would
    // become part of \x9F.
    m_vocabulary.appendBuiltinName("Gr\xC3\xB6\xC3\x9F"
                                   "e");
    m_editor = std::make_unique<Editor>();
    m_editor->colourWith(m_vocabulary);
    m_editor->resize(600, 300);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void EditorColouringTest::linesInViewHaveThePagesLooks_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QList<Look>>("looks");

    const QString keyword = QStringLiteral("#005050");
    const QString builtinName = QStringLiteral("#007070");
    const QString string = QStringLiteral("#333333");
    const QString comment = QStringLiteral("#00ABAB");
    const QString constant = QStringLiteral("#984B64");

    // Runs are start and length: OpenWindow begins at 3 and has 10 characters, the string with its
    // quotes covers 18 to 20. Brackets, commas and spaces belong to no run.
    QTest::newRow("each class") << std::string("If OpenWindow(#W, \"x\") ; y")
                                << QList<Look>{{0, 2, keyword, true},
                                               {3, 10, builtinName},
                                               {14, 2, constant},
                                               {18, 3, string, false, true},
                                               {23, 3, comment}};
    // Byte offsets of the scan become character offsets of the editor.
    QTest::newRow("UTF-8 before spans")
        << std::string("\xEF\xBB\xBF"
                       "\xC3\xA4=\"\xC3\xBC\" ; \xE2\x82\xAC")
        << QList<Look>{{2, 3, string, false, true}, {6, 3, comment}};
    // The emoji is four bytes but two UTF-16 units, so Debug starts at character 3, not at byte 5.
    QTest::newRow("UTF-8 outside the plane")
        << std::string("\xF0\x9F\x98\x80 Debug") << QList<Look>{{3, 5, keyword, true}};
    QTest::newRow("list word in Windows-1252") << std::string("Gr\xF6\xDF"
                                                              "e(1)")
                                               << QList<Look>{{0, 5, builtinName}};
    QTest::newRow("list word in UTF-8") << std::string("Gr\xC3\xB6\xC3\x9F"
                                                       "e(1)")
                                        << QList<Look>{{0, 5, builtinName}};
    QTest::newRow("plain") << std::string("a = b") << QList<Look>{};
}

void EditorColouringTest::linesInViewHaveThePagesLooks() {
    QFETCH(std::string, text);
    QFETCH(QList<Look>, looks);
    m_editor->setEditorText(text);
    const QList<Look> found = looksOf(paintedBlock(0));
    QVERIFY2(found == looks,
             qPrintable(describe(found) + QStringLiteral(" instead of ") + describe(looks)));
}

void EditorColouringTest::onlyLinesInViewAreColoured() {
    m_editor->setEditorText(manyLines(5000));
    m_editor->ensureFilled();
    QVERIFY(!looksOf(paintedBlock(0)).isEmpty());
    QVERIFY(looksOf(m_editor->document()->findBlockByNumber(4000)).isEmpty());

    m_editor->goToLine(4001);
    QVERIFY(!looksOf(paintedBlock(4000)).isEmpty());
    // The lines are not yet coloured that were not in view.
    QVERIFY(looksOf(m_editor->document()->findBlockByNumber(2000)).isEmpty());
}

void EditorColouringTest::anEditedLineIsColouredAgain_data() {
    QTest::addColumn<std::string>("before");
    QTest::newRow("first text") << std::string();
    // The editor goes on with a new document then.
    QTest::newRow("after another") << std::string("Debug 1\r\n");
}

void EditorColouringTest::anEditedLineIsColouredAgain() {
    QFETCH(std::string, before);
    if (!before.empty()) {
        m_editor->setEditorText(before);
        m_editor->ensureFilled();
    }
    m_editor->setEditorText("x = 1");
    QVERIFY(looksOf(paintedBlock(0)).isEmpty());
    QTest::keyClick(m_editor.get(), Qt::Key_Home);
    QTest::keyClicks(m_editor.get(), "; ");
    QCOMPARE(looksOf(paintedBlock(0)), (QList<Look>{{0, 7, QStringLiteral("#00ABAB")}}));
    // A new line from Enter is coloured as well.
    QTest::keyClick(m_editor.get(), Qt::Key_End);
    QTest::keyClick(m_editor.get(), Qt::Key_Return);
    QTest::keyClicks(m_editor.get(), "#A");
    QCOMPARE(looksOf(paintedBlock(1)), (QList<Look>{{0, 2, QStringLiteral("#984B64")}}));
    // Undo takes back the typing, not colours.
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    // Two steps take back "#A" and the line break. Had colouring been recorded as a step, they
    // would not reach that far.
    QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->editorText(), std::string("; x = 1"));
    QCOMPARE(looksOf(paintedBlock(0)), (QList<Look>{{0, 7, QStringLiteral("#00ABAB")}}));
}

// Colouring a line costs on every key in proportion to its coloured pieces; past the limit the
// line stays plain, also when it grows past it after it was coloured.
void EditorColouringTest::aLineTooLongForTypingStaysPlain() {
    const QList<Look> keywordAtStart{{0, 2, QStringLiteral("#005050"), true}};
    std::string line = "If ";
    // resize counts the "If " too, so the line has 9,990 characters, and the run of x is one plain
    // word that adds no look.
    line.resize(9990, 'x');
    m_editor->setEditorText(line);
    QCOMPARE(looksOf(paintedBlock(0)), keywordAtStart);

    QTest::keyClick(m_editor.get(), Qt::Key_End);
    // Twelve characters more make 10,002, past the limit of 10,000.
    QTest::keyClicks(m_editor.get(), " ; a comment");
    QCOMPARE(looksOf(paintedBlock(0)), QList<Look>{});
    m_editor->setEditorText(line + std::string(10'000, 'x'));
    QCOMPARE(looksOf(paintedBlock(0)), QList<Look>{});

    // Short enough again, it is coloured again.
    m_editor->setEditorText(line);
    QTest::keyClick(m_editor.get(), Qt::Key_End);
    QTest::keyClicks(m_editor.get(), " ; a comment");
    // From 10,002 this leaves 10,001, still too long; the twelve below bring it to 9,989 and take
    // the comment away.
    QTest::keyClick(m_editor.get(), Qt::Key_Backspace);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(m_editor.get(), Qt::Key_Backspace);
    QCOMPARE(looksOf(paintedBlock(0)), keywordAtStart);
}

// Up to 10,000 characters a line is coloured, the last one typed included.
void EditorColouringTest::aLineOfTheLimitIsStillColoured_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("10,000 characters") << 10'000 << true;
    QTest::newRow("10,001 characters") << 10'001 << false;
}

void EditorColouringTest::aLineOfTheLimitIsStillColoured() {
    QFETCH(int, length);
    QFETCH(bool, coloured);
    const QList<Look> keywordAtStart{{0, 2, QStringLiteral("#005050"), true}};
    std::string line = "If ";
    line.resize(std::size_t(length), 'x');
    // The line break does not count towards the limit: the row of 10,000 is coloured with a
    // further line behind it.
    m_editor->setEditorText(line + "\r\nEndIf");
    QCOMPARE(looksOf(paintedBlock(0)), coloured ? keywordAtStart : QList<Look>{});

    // The same length reached by typing: the row of 10,001 starts from a line of 10,000 and goes
    // over with one key.
    line.pop_back();
    m_editor->setEditorText(line);
    QTest::keyClick(m_editor.get(), Qt::Key_End);
    QTest::keyClick(m_editor.get(), Qt::Key_X);
    QCOMPARE(looksOf(paintedBlock(0)), coloured ? keywordAtStart : QList<Look>{});
}

void EditorColouringTest::aCharacterWindows1252LacksKeepsTheLinesColours() {
    // ASCII text is Windows-1252 to decodeText, and that has no byte for the arrow. The arrow and
    // its space must count as two characters: Debug moves from 0 to 2, the string from 6 to 8.
    m_editor->setEditorText("Debug \"hi\"");
    QTest::keyClick(m_editor.get(), Qt::Key_Home);
    // Typed as a keyboard layout with the arrow gives it; keyClicks takes Latin-1 only.
    QTest::sendKeyEvent(QTest::Click, m_editor.get(), Qt::Key_unknown, QStringLiteral("\u2192 "),
                        Qt::NoModifier);
    QCOMPARE(looksOf(paintedBlock(0)),
             (QList<Look>{{2, 5, QStringLiteral("#005050"), true},
                          {8, 4, QStringLiteral("#333333"), false, true}}));
}

void EditorColouringTest::colouringChangesNeitherTextNorHistory_data() {
    QTest::addColumn<std::string>("text");

    // U+2029 and U+FDD0 are characters QTextDocument uses itself, to separate blocks and to mark a
    // frame, so they show whether text passes through it unchanged.
    QTest::newRow("UTF-8 with mark")
        << std::string("\xEF\xBB\xBF; Gr\xC3\xB6\xC3\x9F"
                       "e\r\nDebug \"\xC3\xA4\" ; \xE2\x80\xA9 \xEF\xB7\x90");
    // The last two bytes are unassigned in Windows-1252 and must come back as they were.
    QTest::newRow("Windows-1252") << std::string("If Gr\xF6\xDF"
                                                 "e\r\n\tDebug \"\xE4\"\r\n\x81\x8D");
}

void EditorColouringTest::colouringChangesNeitherTextNorHistory() {
    QFETCH(std::string, text);
    QSignalSpy edits(m_editor.get(), &Editor::userEdited);
    m_editor->setEditorText(text);
    QVERIFY(!looksOf(paintedBlock(0)).isEmpty());
    QCOMPARE(m_editor->editorText(), text);
    QCOMPARE(edits.count(), 0);
    QVERIFY(!m_editor->document()->isUndoAvailable());
}

// Colouring a line changes its layout only: the document must not hold it as a change still to
// come, which the next edit, say a piece of a large text going in at its end, would take for a
// change of every line from the coloured one on, laying them all out again.
void EditorColouringTest::anEditAfterColouringChangesOnlyItsOwnLines() {
    m_editor->setEditorText(manyLines(2000));
    m_editor->ensureFilled();
    QVERIFY(!looksOf(paintedBlock(0)).isEmpty());
    QTextDocument& document = *m_editor->document();
    QList<int> changedFrom;
    connect(&document, &QTextDocument::contentsChange,
            [&changedFrom](int position, int, int) { changedFrom.append(position); });
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    const int position = end.position();
    end.insertText(QStringLiteral("\nDebug 1"));
    // One entry, at the old end. A change left over from colouring would be merged into this one
    // and move its position up to the coloured line, here 0.
    QCOMPARE(changedFrom, QList<int>{position});
}

// The page's light ground stays whatever the desktop's colours, so text outside any span must
// not take a dark palette's light ink.
void EditorColouringTest::plainTextStaysReadableUnderADarkPalette() {
    // The palette belongs to the whole application; the guard puts it back even when a QVERIFY
    // returns early.
    const QPalette previous = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(previous); });
    QPalette dark = previous;
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xDC, 0xDC, 0xDC));
    QApplication::setPalette(dark);

    // An editor of its own, built after the palette change, as init made the member's under the
    // old one.
    Editor editor;
    editor.colourWith(m_vocabulary);
    editor.resize(300, 100);
    editor.setEditorText("xyz = abc");
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QImage shown = editor.viewport()->grab().toImage();
    // Starts at the highest lightness. The dark palette's ink #DCDCDC has 220 and would fail; one
    // dark pixel of a glyph is enough to pass.
    int darkest = 255;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            darkest = std::min(darkest, QColor(shown.pixel(x, y)).lightness());
    }
    QVERIFY2(darkest < 128, qPrintable(QStringLiteral("darkest ink %1").arg(darkest)));
}

QTEST_MAIN(EditorColouringTest)
#include "EditorColouringTest.moc"

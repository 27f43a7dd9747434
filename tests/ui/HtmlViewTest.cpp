/*
 * Drives an HtmlView with made-up mouse, key and wheel events and checks what it paints, selects,
 * copies and scrolls to. A test writes source bytes to a file, has the page builder turn them into
 * a page and hands that to the view, either at once with showPage() or through showPageFrom(),
 * whose page arrives later while the event loop runs. Mouse input is aimed with cellPosition(),
 * which turns a 1-based line and column into a point of the viewport at the present scroll place.
 * Colour and font tests read the pixels of a grabbed image instead.
 */
#include "ui/HtmlView.h"

#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <fstream>

using quelltruhe::HtmlView;

namespace {

// The source page of a file with `bytes`, built by the page builder as the program does.
std::string pageOf(const QTemporaryDir& folder, const std::string& bytes) {
    // Each call writes the same file anew, so a test that needs two pages must keep the first as a
    // string. The page's title comes from this name.
    const std::string path = folder.filePath(QStringLiteral("Probe.pb")).toStdString();
    // The stream is a temporary that ends with this statement, so the bytes are flushed and the
    // file closed before the builder reads it. Binary mode keeps line ends and odd bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return quelltruhe::buildSourcePage(path, quelltruhe::Vocabulary::builtIn());
}

// A source of `lines` lines "If name_N = N".
std::string sourceOfLines(const char* name, int lines) {
    // The name starts at column 4, behind "If ", which the columns in the tests rely on: ("zeile",
    // 2) gives "If zeile_1 = 1" and "If zeile_2 = 2", each with CR LF behind it.
    std::string source;
    for (int line = 1; line <= lines; ++line) {
        source += "If " + std::string(name) + '_' + std::to_string(line) + " = " +
                  std::to_string(line) + "\r\n";
    }
    return source;
}

// Field -1 is what follows the last line feed, or the whole text if there is none.
QString lastLine(const HtmlView& view) {
    return view.pageText().section(QLatin1Char('\n'), -1);
}

// The lambda holds its own copy of the page, because it may run after the caller's string is gone.
// What write() returns is dropped on purpose.
quelltruhe::PageLoader::PageSource writing(const std::string& page) {
    return [page](quelltruhe::PageLoader::PageBuffer& buffer) { (void)buffer.write(page); };
}

// The sum of the three channel differences, from 0 to 765; alpha is left out. The page's yellow
// (255, 255, 180) and black are 690 apart.
int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

} // namespace

// Qt Test runs the private slots as tests, once for each row of the _data slot of the same name,
// with init() before and cleanup() after every run.
class HtmlViewTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void pageBackgroundFillsTheView_data();
    void pageBackgroundFillsTheView();
    void spanColoursArePainted_data();
    void spanColoursArePainted();
    void boldAndItalicFacesArePainted();
    void pageStartsWithTheFirstSourceLine();
    void decodesBothEncodings_data();
    void decodesBothEncodings();
    void emptyTextShowsAnEmptyDocument();
    void dragSelectsAndCtrlCCopies();
    void copyOfTheWholePageIsTheSource_data();
    void copyOfTheWholePageIsTheSource();
    void byteOrderMarkIsNeitherShownNorCopied();
    void doubleClickSelectsAWord();
    void charactersOfTwoCodeUnitsKeepTheirCells();
    void dragHeldBelowTheViewScrollsOn();
    void keysScrollThePage_data();
    void keysScrollThePage();
    void wheelScrollsThePage();
    void scrollBarsMoveWhatIsShown();
    void aNewPageStartsAtItsTopLeft();
    void aChangedPageKeepsTheReadersPlace_data();
    void aChangedPageKeepsTheReadersPlace();
    void showMatchSelectsAndScrollsToIt();
    void largePageIsShownWhole();
    void pageFromASourceComesWithTheMatchAskedMeanwhile();
    void theLastPageAskedForIsShown();

  private:
    // A drag with the left button from the cell of (line, column) to the one of (toLine,
    // toColumn), 1-based.
    void drag(int line, int column, int toLine, int toColumn);
    // Height of one text line in pixels, which is also the unit in which the tests reckon vertical
    // scroll values.
    int lineHeight() const;
    QImage inkOf(int line, int column, int length) const;

    // Lives as long as the test object, so all tests share one folder and its Probe.pb.
    QTemporaryDir m_folder;
    // Null outside the time between init() and cleanup().
    std::unique_ptr<HtmlView> m_view;
};

// The size matters to the tests: 400 lines must be too many for the height, "If zeile_400 = 400"
// must fit the width, and names of 100 letters must not.
void HtmlViewTest::init() {
    m_view = std::make_unique<HtmlView>();
    m_view->resize(400, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// A new view for every run keeps selection and scroll place from leaking into the next one.
void HtmlViewTest::cleanup() {
    m_view.reset();
}

// Aims one pixel inside the left edge of a cell and at half its height, so the end column is
// exclusive: from (1, 1) to (1, 5) takes columns 1 to 4. With both cells the same it is a plain
// click.
void HtmlViewTest::drag(int line, int column, int toLine, int toColumn) {
    const QPoint half(1, lineHeight() / 2);
    QWidget* viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, m_view->cellPosition(line, column) + half);
    // A move changes no button, hence NoButton, but must report the left one as held to count as a
    // drag.
    QMouseEvent move(QEvent::MouseMove, m_view->cellPosition(toLine, toColumn) + half,
                     viewport->mapToGlobal(m_view->cellPosition(toLine, toColumn) + half),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {},
                        m_view->cellPosition(toLine, toColumn) + half);
}

// The scroll offset cancels out in the difference, so this holds at any scroll place. Pages with
// fewer than two lines use it too, so cellPosition() has to answer for a line that has no text.
int HtmlViewTest::lineHeight() const {
    return m_view->cellPosition(2, 1).y() - m_view->cellPosition(1, 1).y();
}

void HtmlViewTest::pageBackgroundFillsTheView_data() {
    QTest::addColumn<bool>("blank");
    QTest::newRow("source page") << false;
    QTest::newRow("blank page") << true;
}

// Grabs the whole view and not just its viewport, so a frame or an unpainted strip at the edge
// would show in a corner. Both pages are far smaller than the view, which puts the lower corners
// beyond the text.
void HtmlViewTest::pageBackgroundFillsTheView() {
    QFETCH(bool, blank);
    m_view->showPage(blank ? quelltruhe::buildBlankPage() : pageOf(m_folder, "If a\r\n"));
    const QImage shown = m_view->grab().toImage();
    for (const QPoint at :
         {QPoint(0, 0), QPoint(shown.width() - 1, 0), QPoint(0, shown.height() - 1),
          QPoint(shown.width() - 1, shown.height() - 1)}) {
        QCOMPARE(shown.pixelColor(at), QColor(0xFF, 0xFF, 0xB4));
    }
}

// Each text stands in the one source line of the test below. A colour used here must also be in
// that test's list of colours, or it can never be the nearest.
void HtmlViewTest::spanColoursArePainted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("keyword") << "If" << QColor(0x00, 0x50, 0x50);
    QTest::newRow("built-in name") << "OpenWindow" << QColor(0x00, 0x70, 0x70);
    QTest::newRow("constant") << "#Haupt" << QColor(0x98, 0x4B, 0x64);
    QTest::newRow("string") << "Titel" << QColor(0x33, 0x33, 0x33);
    QTest::newRow("comment") << "Notiz" << QColor(0x00, 0xAB, 0xAB);
    QTest::newRow("plain text") << "fenster" << QColor(0x00, 0x00, 0x00);
}

// Of the page's text colours, the one of the most strongly painted pixel over `text` lies
// nearest to what was painted there (glyph edges blend with the background).
void HtmlViewTest::spanColoursArePainted() {
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    m_view->showPage(pageOf(m_folder, "If fenster = OpenWindow(#Haupt, \"Titel\") ; Notiz\r\n"));
    // The page has a single line, so an index into its text is a column less one: "fenster" is at
    // index 3 and starts at column 4.
    const int column = int(m_view->pageText().indexOf(text)) + 1;
    const QPoint topLeft = m_view->cellPosition(1, column);
    // The top of the next line and the cell behind the last letter, so both bounds are exclusive.
    const QPoint bottomRight = m_view->cellPosition(2, column + int(text.size()));
    const QImage shown = m_view->viewport()->grab().toImage();
    const QColor background(0xFF, 0xFF, 0xB4);
    // Starting from the background gives distance 0, so the first pixel with any ink replaces it.
    QColor inked = background;
    for (int y = topLeft.y(); y < bottomRight.y(); ++y) {
        for (int x = topLeft.x(); x < bottomRight.x(); ++x) {
            if (distance(shown.pixelColor(x, y), background) > distance(inked, background)) {
                inked = shown.pixelColor(x, y);
            }
        }
    }
    // Without this check an unpainted text would still get some nearest colour. The palest text
    // colour, that of comments, is 255 + 84 + 9 = 348 from the background, so 200 leaves room for
    // blended edges.
    QVERIFY2(distance(inked, background) > 200, qPrintable(inked.name()));
    const QList<QColor> colours = {QColor(0x00, 0x50, 0x50), QColor(0x00, 0x70, 0x70),
                                   QColor(0x98, 0x4B, 0x64), QColor(0x33, 0x33, 0x33),
                                   QColor(0x00, 0xAB, 0xAB), QColor(0x00, 0x00, 0x00)};
    const QColor nearest =
        *std::min_element(colours.begin(), colours.end(), [&](QColor a, QColor b) {
            return distance(a, inked) < distance(b, inked);
        });
    QCOMPARE(nearest, colour);
}

// The pixels of the cells of `length` characters from (line, column) that carry ink, as a mask.
QImage HtmlViewTest::inkOf(int line, int column, int length) const {
    // The cells must lie inside the viewport, since the mask is read from a grab of it.
    const QImage shown = m_view->viewport()->grab().toImage();
    const QPoint topLeft = m_view->cellPosition(line, column);
    // The width is the distance between two columns, so it spans `length` whole cells; the line
    // asked for does not matter to x.
    const QSize size(m_view->cellPosition(line + 1, column + length).x() - topLeft.x(),
                     lineHeight());
    // A new QImage has undefined pixels, so the loop sets each one: 1 for ink, 0 for paper. The
    // limit of 150 drops the faint rims of the glyphs.
    QImage ink(size, QImage::Format_Mono);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            ink.setPixel(
                x, y,
                distance(shown.pixelColor(topLeft + QPoint(x, y)), QColor(0xFF, 0xFF, 0xB4)) > 150);
        }
    }
    return ink;
}

// In a mask from inkOf() the index of a pixel is 0 or 1, so the sum of the indexes is the number
// of inked pixels.
int inkCount(const QImage& ink) {
    int count = 0;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            count += ink.pixelIndex(x, y);
        }
    }
    return count;
}

// How far right the ink of the upper half of a mask lies of the ink of its lower half.
double lean(const QImage& ink) {
    // Mean x of the ink in rows `from` to `to` - 1. A half without ink gives 0 instead of a
    // division by zero.
    const auto centre = [&](int from, int to) {
        double sum = 0;
        int count = 0;
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < ink.width(); ++x) {
                if (ink.pixelIndex(x, y) != 0) {
                    sum += x;
                    ++count;
                }
            }
        }
        return count == 0 ? 0.0 : sum / count;
    };
    // With an odd height the middle row goes to the lower half: 17 rows split into 0 to 7 and 8 to
    // 16.
    return centre(0, ink.height() / 2) - centre(ink.height() / 2, ink.height());
}

void HtmlViewTest::boldAndItalicFacesArePainted() {
    // The same letters styled (a keyword, a string) and plain: after a string nothing is looked
    // up, and "Titel" is no word of the vocabulary.
    m_view->showPage(pageOf(m_folder, "If \"Titel\"\r\n\"x\"If  Titel \r\n"));
    // In the first line "If" is at columns 1 and 2 and "Titel" at 5 to 9; in the second, behind
    // "x" in its quotes, they are at 4 and 5 and at 8 to 12.
    const QImage boldIf = inkOf(1, 1, 2);
    const QImage plainIf = inkOf(2, 4, 2);
    // Bold must have over a fifth more ink. Multiplying first keeps the fraction in whole numbers:
    // 57 * 6 / 5 is 68, whereas 6 / 5 alone would be 1.
    QVERIFY2(inkCount(boldIf) > inkCount(plainIf) * 6 / 5,
             qPrintable(QStringLiteral("%1 %2").arg(inkCount(boldIf)).arg(inkCount(plainIf))));
    const QImage italicTitel = inkOf(1, 5, 5);
    const QImage plainTitel = inkOf(2, 8, 5);
    // Italic letters lean: their upper half stands further right of their lower half.
    QVERIFY2(lean(italicTitel) > lean(plainTitel) + 0.5,
             qPrintable(QStringLiteral("%1 %2").arg(lean(italicTitel)).arg(lean(plainTitel))));
}

// The line end after the last line adds no empty line to the text, and lines are joined by a
// single line feed.
void HtmlViewTest::pageStartsWithTheFirstSourceLine() {
    m_view->showPage(pageOf(m_folder, "If a\r\n\tEndIf\r\n"));
    // The tab as the page builder expanded it.
    QCOMPARE(m_view->pageText(), QStringLiteral("If a\n    EndIf"));
    // The name of the file written by pageOf(), without its ending.
    QCOMPARE(m_view->title(), QStringLiteral("Probe"));
}

void HtmlViewTest::decodesBothEncodings_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("shown");

    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it. The characters "<&>" have to come through the page's markup unchanged.
    QTest::newRow("UTF-8") << QByteArray("; Gr\xC3\xBC\xC3\x9F"
                                         "e \xF0\x9F\x98\x80 <&>")
                           << QStringLiteral("; Grüße \U0001F600 <&>");
    // FC is never valid in UTF-8 and DF would need a continuation byte where "e" stands, so these
    // bytes can only be read as the single-byte encoding, in which 80 is the euro sign.
    QTest::newRow("Windows-1252") << QByteArray("; Gr\xFC\xDF"
                                                "e \x80 \"x\"")
                                  << QStringLiteral("; Grüße € \"x\"");
}

void HtmlViewTest::decodesBothEncodings() {
    QFETCH(QByteArray, source);
    m_view->showPage(pageOf(m_folder, source.toStdString()));
    QTEST(m_view->pageText().section(QLatin1Char('\n'), 0, 0), "shown");
}

// A page with text comes first, so that text or a scroll range left over from it would be noticed.
void HtmlViewTest::emptyTextShowsAnEmptyDocument() {
    m_view->showPage(pageOf(m_folder, "If a\r\n"));
    m_view->showPage("");
    QCOMPARE(m_view->pageText(), QString());
    QCOMPARE(m_view->verticalScrollBar()->maximum(), 0);
}

void HtmlViewTest::dragSelectsAndCtrlCCopies() {
    m_view->showPage(pageOf(m_folder, "If a = 1\r\n  b = \"x\" ; c\r\nEndIf\r\n"));
    QVERIFY(!m_view->hasSelection());
    // Backwards, from the middle of the third line to the fourth column of the first.
    drag(3, 4, 1, 4);
    QVERIFY(m_view->hasSelection());
    // Although the drag ran upwards, the text comes in page order. Column 4 of "EndIf" is
    // exclusive, which leaves "End".
    QCOMPARE(m_view->selectedText(), QStringLiteral("a = 1\n  b = \"x\" ; c\nEnd"));
    // Cleared first, so that text from an earlier copy cannot pass for this one.
    QApplication::clipboard()->clear();
    QTest::keyClick(m_view->viewport(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a = 1\n  b = \"x\" ; c\nEnd"));

    // A click without a drag drops the selection.
    drag(2, 2, 2, 2);
    QVERIFY(!m_view->hasSelection());
    QCOMPARE(m_view->selectedText(), QString());
}

void HtmlViewTest::copyOfTheWholePageIsTheSource_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("copied");

    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("no line end after the last line")
        << QByteArray("If a\r\n  b = 1") << QStringLiteral("If a\n  b = 1");
    QTest::newRow("line end after the last line")
        << QByteArray("If a\r\nEndIf\r\n") << QStringLiteral("If a\nEndIf");
    QTest::newRow("last line of spaces")
        << QByteArray("If a\r\n   ") << QStringLiteral("If a\n   ");
    // The first CR LF ends "If a" and the second ends an empty line, so the lines are "If a" and
    // "", joined to "If a\n".
    QTest::newRow("empty last line") << QByteArray("If a\r\n\r\n") << QStringLiteral("If a\n");
    // A lone LF and a lone CR each end a line, and both are copied as LF.
    QTest::newRow("LF and CR line ends") << QByteArray("a\nb\rc") << QStringLiteral("a\nb\nc");
    // The source itself holds "&amp;", which must be escaped once and unescaped once; one turn too
    // many would copy "&" instead.
    QTest::newRow("escaped characters") << QByteArray("a$ = \"&amp; <x>\" ; &lt; Gr\xC3\xBC\xC3\x9F"
                                                      "e")
                                        << QStringLiteral("a$ = \"&amp; <x>\" ; &lt; Grüße");
}

// A drag from the first character to far behind the last, and Ctrl+C.
void HtmlViewTest::copyOfTheWholePageIsTheSource() {
    QFETCH(QByteArray, source);
    m_view->showPage(pageOf(m_folder, source.toStdString()));
    // No row has more than three lines or reaches column 40, so the end of the drag has to be
    // pulled back to the end of the text.
    drag(1, 1, 10, 40);
    // For the empty file there is nothing to copy, and the comparison then relies on the clipboard
    // having been emptied here.
    QApplication::clipboard()->clear();
    QTest::keyClick(m_view->viewport(), Qt::Key_C, Qt::ControlModifier);
    QTEST(QApplication::clipboard()->text(), "copied");
}

void HtmlViewTest::byteOrderMarkIsNeitherShownNorCopied() {
    m_view->showPage(pageOf(m_folder, "\xEF\xBB\xBFIf a\r\n"));
    QCOMPARE(m_view->pageText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("If a"));
    // Four cells hold exactly "If a". If the mark took up a column, the "a" would move to column 5
    // and be missing from the copy.
    drag(1, 1, 1, 5);
    QApplication::clipboard()->clear();
    QTest::keyClick(m_view->viewport(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("If a"));
}

void HtmlViewTest::doubleClickSelectsAWord() {
    m_view->showPage(pageOf(m_folder, "x = Left$(#PB_Any, 2)\r\n"));
    // Column 13 is the "B" in the middle of "#PB_Any", which fills columns 11 to 17. The word has
    // to reach back over "#" and across "_" but stop at the bracket and the comma.
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {},
                       m_view->cellPosition(1, 13) + QPoint(1, lineHeight() / 2));
    QCOMPARE(m_view->selectedText(), QStringLiteral("#PB_Any"));
}

void HtmlViewTest::charactersOfTwoCodeUnitsKeepTheirCells() {
    // 😀 is two code units, so two columns; not the fixed-width face but another one draws it.
    m_view->showPage(pageOf(m_folder, "; \xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80 X\r\n"));
    // The letter after them is drawn in its own cell, where a click finds it.
    QVERIFY(inkCount(inkOf(1, 10, 1)) > 0);
    // The three characters fill columns 3 to 8, the space is 9 and "X" is 10. Ink in column 9 or
    // behind 10 would mean that the widths of the other face had shifted the text.
    QCOMPARE(inkCount(inkOf(1, 9, 1)), 0);
    QCOMPARE(inkCount(inkOf(1, 11, 3)), 0);
    // A drag that starts or ends between its two code units takes it whole or not at all.
    drag(1, 4, 1, 11);
    // Column 4 is the second half of the first character, at columns 3 and 4, so the selection
    // begins at column 5 and leaves that character out.
    QCOMPARE(m_view->selectedText(), QStringLiteral("\U0001F600\U0001F600 X"));
    // The same range from the other end, now with the pointer stopping inside the character.
    drag(1, 11, 1, 4);
    QCOMPARE(m_view->selectedText(), QStringLiteral("\U0001F600\U0001F600 X"));
}

void HtmlViewTest::dragHeldBelowTheViewScrollsOn() {
    m_view->showPage(pageOf(m_folder, sourceOfLines("zeile", 400)));
    QWidget* viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(10, 10));
    const QPoint below(10, viewport->height() + 20);
    // The only move sent: it ends 20 pixels below the viewport with the button held, so any later
    // scrolling has to come from the view itself while the event loop runs.
    QMouseEvent move(QEvent::MouseMove, below, viewport->mapToGlobal(below), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    const int afterMove = m_view->verticalScrollBar()->value();
    // Without any further move the page goes on scrolling and the selection grows with it.
    QTRY_VERIFY(m_view->verticalScrollBar()->value() > afterMove + 3 * lineHeight());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    const int released = m_view->verticalScrollBar()->value();
    // More line ends than lines fit in the view, so the selection includes lines that scrolled in
    // during the drag.
    QVERIFY(m_view->selectedText().count(QLatin1Char('\n')) > viewport->height() / lineHeight());
    // Time for a scroll that had not been stopped by the release to show itself.
    QTest::qWait(100);
    QCOMPARE(m_view->verticalScrollBar()->value(), released);
}

// The expected word is a key into the map of scroll places in the test. Keys and modifiers travel
// as int and are cast back there.
void HtmlViewTest::keysScrollThePage_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    const int none = Qt::NoModifier;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << "line";
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << "page";
    QTest::newRow("End") << int(Qt::Key_End) << none << "bottom";
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << "bottom";
    QTest::newRow("Right") << int(Qt::Key_Right) << none << "right";
}

void HtmlViewTest::keysScrollThePage() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    // Names of 200 letters make the lines wider than the view; otherwise the Right key would have
    // nothing to scroll.
    m_view->showPage(pageOf(m_folder, sourceOfLines(std::string(200, 'x').c_str(), 400)));
    QScrollBar& vertical = *m_view->verticalScrollBar();
    QScrollBar& horizontal = *m_view->horizontalScrollBar();
    QTest::keyClick(m_view->viewport(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Vertical and horizontal value after one key press from the top left. A word not in this map
    // would read as {0, 0}.
    const QMap<QString, std::pair<int, int>> at = {
        {"line", {lineHeight(), 0}},
        {"page", {m_view->viewport()->height(), 0}},
        {"bottom", {vertical.maximum(), 0}},
        {"right", {0, horizontal.singleStep()}},
    };
    // With a step of 0 the row for Right would pass without any movement.
    QVERIFY(horizontal.singleStep() > 0);
    QCOMPARE(vertical.value(), at[expected].first);
    QCOMPARE(horizontal.value(), at[expected].second);
    // Up, Page Up, Home and Ctrl+Home all lead back to the top left.
    for (const auto& [back, backModifiers] :
         std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Up, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_Left, {}}}) {
        QTest::keyClick(m_view->viewport(), back, backModifiers);
    }
    // One Up, Page Up and Left undo a single step or page, but not a jump to the bottom; that
    // takes Home with the row's own modifiers.
    if (expected == "bottom") {
        QTest::keyClick(m_view->viewport(), Qt::Key_Home, Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(vertical.value(), 0);
    QCOMPARE(horizontal.value(), 0);
}

void HtmlViewTest::wheelScrollsThePage() {
    m_view->showPage(pageOf(m_folder, sourceOfLines("zeile", 400)));
    const QPoint at(50, 50);
    // An angle of -120 is one notch of the wheel towards the user. The pixel delta is empty, so
    // the view has to go by the angle: with 3 lines a notch it moves 3 line heights.
    QWheelEvent wheel(at, m_view->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view->viewport(), &wheel);
    QCOMPARE(m_view->verticalScrollBar()->value(), QApplication::wheelScrollLines() * lineHeight());
}

void HtmlViewTest::scrollBarsMoveWhatIsShown() {
    m_view->showPage(pageOf(m_folder, sourceOfLines("zeile", 400)));
    const QImage top = m_view->viewport()->grab().toImage();
    m_view->verticalScrollBar()->setValue(100 * lineHeight());
    QVERIFY(m_view->viewport()->grab().toImage() != top);
    // What is under the mouse is what the scroll bar shows: line 101 at the view's top.
    drag(101, 4, 101, 10);
    // In "If zeile_101" the columns 4 to 9 hold "zeile_", so a hit test that ignored the scroll
    // offset would pick another line or nothing.
    QCOMPARE(m_view->selectedText(), QStringLiteral("zeile_"));
    QVERIFY(m_view->horizontalScrollBar()->maximum() == 0);
}

void HtmlViewTest::aNewPageStartsAtItsTopLeft() {
    m_view->showPage(pageOf(m_folder, sourceOfLines(std::string(100, 'e').c_str(), 400)));
    m_view->verticalScrollBar()->setValue(300);
    m_view->horizontalScrollBar()->setValue(200);
    drag(30, 1, 30, 5);
    // As long and as wide as the page before, so the old place would be valid here too and the
    // zeros below cannot come from clamping.
    m_view->showPage(pageOf(m_folder, sourceOfLines(std::string(100, 'z').c_str(), 400)));
    QCOMPARE(m_view->verticalScrollBar()->value(), 0);
    QCOMPARE(m_view->horizontalScrollBar()->value(), 0);
    QVERIFY(!m_view->hasSelection());
}

namespace {

// A page shown anew: its lines, and the length of the names that make them long.
struct ChangedPage {
    // The defaults match the page the test shows first, so {} stands for a page of the same size.
    int lines = 400;
    int nameLength = 100;
};

} // namespace

// Lets the type travel in the columns of a test table. The macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(ChangedPage)

void HtmlViewTest::aChangedPageKeepsTheReadersPlace_data() {
    // The pages are loaded one after another; the last three columns tell whether the scroll place
    // and the selection made before are still there after the last of them.
    QTest::addColumn<std::vector<ChangedPage>>("pages");
    QTest::addColumn<quelltruhe::Placement>("placement");
    QTest::addColumn<bool>("scrolledMeanwhile");
    QTest::addColumn<bool>("topKept");
    QTest::addColumn<bool>("leftKept");
    QTest::addColumn<bool>("selectionKept");

    using enum quelltruhe::Placement;
    QTest::newRow("as long") << std::vector<ChangedPage>{{}} << Kept << false << true << true
                             << true;
    // Clamped to the last lines and the short lines' width; the selection is in no line left.
    QTest::newRow("shorter") << std::vector<ChangedPage>{{100, 1}} << Kept << false << false
                             << false << false;
    // A file written in two goes: the place outlives the page shown first.
    QTest::newRow("short, then whole")
        << std::vector<ChangedPage>{{3, 1}, {}} << Kept << false << true << true << false;
    // The reader's new place wins over the old one.
    QTest::newRow("scrolled while on its way")
        << std::vector<ChangedPage>{{}} << Kept << true << false << true << true;
    // The same page as in the first row; only the placement differs, so the loss of place comes
    // from that alone.
    QTest::newRow("another page") << std::vector<ChangedPage>{{}} << Top << false << false << false
                                  << false;
}

void HtmlViewTest::aChangedPageKeepsTheReadersPlace() {
    QFETCH(std::vector<ChangedPage>, pages);
    QFETCH(quelltruhe::Placement, placement);
    QFETCH(bool, scrolledMeanwhile);
    QFETCH(bool, topKept);
    QFETCH(bool, leftKept);
    QFETCH(bool, selectionKept);
    m_view->showPage(pageOf(m_folder, sourceOfLines(std::string(100, 'e').c_str(), 400)));
    QScrollBar& vertical = *m_view->verticalScrollBar();
    QScrollBar& horizontal = *m_view->horizontalScrollBar();
    vertical.setValue(200 * lineHeight());
    horizontal.setValue(150);
    drag(203, 30, 203, 40);
    const QString selected = m_view->selectedText();
    for (const ChangedPage& changed : pages) {
        const std::string name(std::size_t(changed.nameLength), 'z');
        m_view->showPageFrom(writing(pageOf(m_folder, sourceOfLines(name.c_str(), changed.lines))),
                             placement);
        // Comes between the request and the arrival of the page, as no events are handled before
        // the wait below.
        if (scrolledMeanwhile) {
            vertical.setValue(100 * lineHeight());
        }
        // Each page must have arrived before the next is asked for, or the later request would
        // replace the earlier one.
        QTRY_VERIFY(!m_view->isLoadingPage());
    }
    // Compares two truth values, so a row that expects the place to be lost fails if it is kept.
    QCOMPARE(vertical.value() == 200 * lineHeight(), topKept);
    QCOMPARE(horizontal.value() == 150, leftKept);
    if (scrolledMeanwhile) {
        QCOMPARE(vertical.value(), 100 * lineHeight());
    } else if (!topKept && placement == quelltruhe::Placement::Kept) {
        // 100 lines are less high than the old offset of 200 lines, so the value ends at the new
        // maximum.
        QCOMPARE(vertical.value(), vertical.maximum());
    }
    QCOMPARE(m_view->hasSelection(), selectionKept);
    if (selectionKept) {
        // The selection is kept by its place and not by its text, so the same cells now hold the
        // letters of the new name.
        QCOMPARE(m_view->selectedText(), QString(selected).replace(u'e', u'z'));
    }
}

void HtmlViewTest::showMatchSelectsAndScrollsToIt() {
    m_view->showPage(pageOf(m_folder, sourceOfLines("zeile", 400)));
    m_view->showMatch(300, 4, 9);
    QCOMPARE(m_view->selectedText(), QStringLiteral("zeile_300"));
    const QPoint shown = m_view->cellPosition(300, 4);
    QVERIFY(m_view->viewport()->rect().contains(shown));
    // Past the end of the line the match is cut there.
    m_view->showMatch(2, 14, 50);
    QCOMPARE(m_view->selectedText(), QStringLiteral("2"));
}

void HtmlViewTest::largePageIsShownWhole() {
    m_view->showPage(pageOf(m_folder, sourceOfLines("zeile", 60000)));
    QVERIFY(m_view->pageText().startsWith(QStringLiteral("If zeile_1 = 1\n")));
    QCOMPARE(lastLine(*m_view), QStringLiteral("If zeile_60000 = 60000"));
    QTest::keyClick(m_view->viewport(), Qt::Key_End);
    const QPoint last = m_view->cellPosition(60000, 1);
    QVERIFY(m_view->viewport()->rect().contains(last));
    m_view->showMatch(59999, 4, 11);
    QCOMPARE(m_view->selectedText(), QStringLiteral("zeile_59999"));
}

void HtmlViewTest::pageFromASourceComesWithTheMatchAskedMeanwhile() {
    m_view->showPage(pageOf(m_folder, sourceOfLines("alt", 400)));
    drag(1, 4, 1, 7);
    QVERIFY(m_view->hasSelection());
    const std::string page = pageOf(m_folder, sourceOfLines("zeile", 400));
    m_view->showPageFrom(writing(page));
    // Until the page is there, the old one stays, without its selection: it is not to be shared.
    QVERIFY(m_view->isLoadingPage());
    QVERIFY(!m_view->hasSelection());
    QVERIFY(m_view->pageText().startsWith(QStringLiteral("If alt_1 = 1\n")));
    m_view->showMatch(300, 4, 9);
    QTRY_VERIFY(!m_view->isLoadingPage());
    // In the old page the same cells hold "alt_300 =", so this shows that the match was kept for
    // the new page and not used up on the old one.
    QCOMPARE(m_view->selectedText(), QStringLiteral("zeile_300"));
    QVERIFY(m_view->viewport()->rect().contains(m_view->cellPosition(300, 4)));
    const QString shown = m_view->pageText();
    // Both ways of showing a page must end in the same text.
    m_view->showPage(page);
    QCOMPARE(shown, m_view->pageText());
}

void HtmlViewTest::theLastPageAskedForIsShown() {
    // Far longer than the page asked for next, so it is likely to be still on its way when that
    // request comes.
    m_view->showPageFrom(writing(pageOf(m_folder, sourceOfLines("erste", 40000))));
    m_view->showMatch(2, 4, 7);
    m_view->showPageFrom(writing(pageOf(m_folder, sourceOfLines("zweite", 3))));
    QTRY_VERIFY(!m_view->isLoadingPage());
    QVERIFY(m_view->pageText().startsWith(QStringLiteral("If zweite_1 = 1\n")));
    // The match was one in the page asked for before.
    QVERIFY(!m_view->hasSelection());

    m_view->showPageFrom(writing(pageOf(m_folder, sourceOfLines("dritte", 3))));
    // A page shown directly takes the place of the one under way: loading has ended as soon as the
    // call returns, without a turn of the event loop.
    m_view->showPage("");
    QVERIFY(!m_view->isLoadingPage());
    QCOMPARE(m_view->pageText(), QString());
}

// Supplies main() with a QApplication. The moc output is included below because the class with
// Q_OBJECT is defined in this source file itself.
QTEST_MAIN(HtmlViewTest)
#include "HtmlViewTest.moc"

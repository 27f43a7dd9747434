/*
 * Checks how a source file's bytes, turned into a page by buildSourcePage, come back out of
 * PageParser as a PageModel of lines, style runs and faces. The tests write their source to disk
 * through pageOf, and those that look at runs compare them as the text that described makes.
 * Parsing in one piece is the yardstick: the same page cut into more pieces must give the same
 * description. The last test asks the parser to stop and expects a null model.
 */
#include "ui/pageview/PageParser.h"

#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fstream>

using quelltruhe::PageModel;
using quelltruhe::PageParser;
using quelltruhe::StyleRun;
using quelltruhe::TextStyle;

// Lets std::string serve as a column type in the data tables, for addColumn and QFETCH.
Q_DECLARE_METATYPE(std::string)

namespace {

// The stream is a temporary, so it is flushed and closed at the end of its statement, before
// buildSourcePage reads the path. Each call overwrites the same file, whose base name is the title
// the first test expects.
std::string pageOf(const QTemporaryDir& folder, const std::string& bytes) {
    const std::string path = folder.filePath(QStringLiteral("Probe.pb")).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return quelltruhe::buildSourcePage(path, quelltruhe::Vocabulary::builtIn());
}

// Every line as its text followed by its runs as "style:from-to" (columns in the line).
QStringList described(const PageModel& model) {
    QStringList lines;
    for (int line = 0; line < model.lineCount(); ++line) {
        const QStringView text = model.line(line);
        QString description = text.toString() + QLatin1Char('|');
        const auto [first, last] = model.runsOver(line, 0, int(text.size()));
        // The pair is half-open: last is one past the final run, and equal values mean a line
        // without runs.
        for (std::size_t run = first; run < last; ++run) {
            const StyleRun& r = model.run(run);
            // Runs count from the start of the page, so both ends are clipped to the line and made
            // relative to it. With a line of 20 characters starting at 100, a run 95-110 is
            // described as 0-10.
            const auto from = std::max(r.begin(), model.lineStart(line)) - model.lineStart(line);
            const auto to = std::min(r.end(), model.lineStart(line) + std::uint32_t(text.size())) -
                            model.lineStart(line);
            description += QStringLiteral(" %1:%2-%3").arg(r.style()).arg(from).arg(to);
        }
        lines << description;
    }
    return lines;
}
} // namespace

// Qt Test calls the private slots as tests and fills the rows of each from the slot of the same
// name ending in _data.
class PageParserTest : public QObject {
    Q_OBJECT
  private slots:
    void readsTheSpansAsRuns();
    void readsTheFacesOfTheStyleSheet_data();
    void readsTheFacesOfTheStyleSheet();
    void readingInPiecesGivesTheSamePage_data();
    void readingInPiecesGivesTheSamePage();
    void stopsWhenAsked_data();
    void stopsWhenAsked();

  private:
    QTemporaryDir m_folder;
};

void PageParserTest::readsTheSpansAsRuns() {
    const auto model =
        PageParser::parse(pageOf(m_folder, "If a = \"x<y\" ; &c\r\nx = #Wert\r\n"), 1);
    // Styles in the order of the sheet: comment 1, keyword 2, pbword 3, const 4, string 5.
    QCOMPARE(described(*model), (QStringList{
                                    "If a = \"x<y\" ; &c| 2:0-2 5:7-12 1:13-17",
                                    "x = #Wert| 4:4-9",
                                }));
    // The first line is the longest: < and & count as one column each, so its comment ends at 17.
    QCOMPARE(model->longestLine(), 17);
    QCOMPARE(model->title(), QStringLiteral("Probe"));
    QCOMPARE(model->background(), QColor(0xFF, 0xFF, 0xB4));
}

void PageParserTest::readsTheFacesOfTheStyleSheet_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("body") << 0 << QColor(0x00, 0x00, 0x00) << false << false;
    QTest::newRow("comment") << 1 << QColor(0x00, 0xAB, 0xAB) << false << false;
    QTest::newRow("keyword") << 2 << QColor(0x00, 0x50, 0x50) << true << false;
    QTest::newRow("pbword") << 3 << QColor(0x00, 0x70, 0x70) << false << false;
    QTest::newRow("const") << 4 << QColor(0x98, 0x4B, 0x64) << false << false;
    QTest::newRow("string") << 5 << QColor(0x33, 0x33, 0x33) << false << true;
}

void PageParserTest::readsTheFacesOfTheStyleSheet() {
    QFETCH(int, style);
    const auto model = PageParser::parse(pageOf(m_folder, "If a\r\n"));
    // The source holds just one keyword, yet all six styles are there: the table follows the
    // sheet, not the styles in use.
    QCOMPARE(model->styles().size(), std::size_t(6));
    const TextStyle& face = model->styles().at(std::size_t(style));
    QTEST(face.colour, "colour");
    QTEST(face.bold, "bold");
    QTEST(face.italic, "italic");
    QCOMPARE(face.pixelSize, 12);
    QCOMPARE(face.families, (QStringList{"Courier New", "Courier", "monospace"}));
}

void PageParserTest::readingInPiecesGivesTheSamePage_data() {
    QTest::addColumn<std::string>("source");

    std::string lines;
    for (int line = 0; line < 300; ++line) {
        lines += "If a = \"x\" ; Notiz " + std::to_string(line) + "\r\n";
    }
    QTest::newRow("many lines") << lines;
    // One line: the pieces must cut it between spans.
    QTest::newRow("one line of quotes") << std::string(20001, '"');
    // Neither line has a run, so there is no span to cut at.
    QTest::newRow("no spans at all") << std::string(5000, 'x') + "\r\n" + std::string(5000, 'y');
    // The byte that makes the page Windows-1252 lies in the last piece only.
    QTest::newRow("Windows-1252 at the end") << "; Gr\xC3\xBC\xC3\x9F"
                                                "e\r\n" +
                                                    lines + "; \xFC\r\n";
    // The four-byte character takes two UTF-16 units in a QString, so columns differ from bytes.
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF; \xC3\xA4\xF0\x9F\x98\x80\r\n" + lines;
}

void PageParserTest::readingInPiecesGivesTheSamePage() {
    QFETCH(std::string, source);
    const std::string page = pageOf(m_folder, source);
    const QStringList whole = described(*PageParser::parse(page, 1));
    for (const std::size_t pieces :
         {std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{8}}) {
        const auto model = PageParser::parse(page, pieces);
        QCOMPARE(described(*model), whole);
        QCOMPARE(model->longestLine(), PageParser::parse(page, 1)->longestLine());
    }
    // The mark is not a character of the page; a Windows-1252 page reads every byte as one.
    QVERIFY(!whole.front().startsWith(QChar(0xFEFF)));
}

void PageParserTest::stopsWhenAsked_data() {
    QTest::addColumn<int>("asksBeforeStop"); // -1: never stops
    QTest::addColumn<std::size_t>("pieces");
    QTest::addColumn<bool>("read");

    QTest::newRow("at once") << 0 << std::size_t{1} << false;
    QTest::newRow("at once, in eight pieces") << 0 << std::size_t{8} << false;
    QTest::newRow("while reading") << 2 << std::size_t{1} << false;
    QTest::newRow("never") << -1 << std::size_t{8} << true;
}

void PageParserTest::stopsWhenAsked() {
    QFETCH(int, asksBeforeStop);
    QFETCH(std::size_t, pieces);
    QFETCH(bool, read);
    // A page of about 400 KB, so that a piece asks several times.
    std::string source;
    for (int line = 0; line < 5000; ++line) {
        source += "If a = \"x\" ; Notiz " + std::to_string(line) + "\r\n";
    }
    const std::string page = pageOf(m_folder, source);
    // Atomic, so that the count holds even if pieces ask from several threads.
    std::atomic<int> asks = 0;
    const auto model = PageParser::parse(
        page, pieces, [&] { return asksBeforeStop >= 0 && asks++ >= asksBeforeStop; });
    QCOMPARE(model != nullptr, read);
    if (read) {
        QCOMPARE(described(*model), described(*PageParser::parse(page, 1)));
    } else if (asksBeforeStop > 0) {
        // Asked again as the piece was read, and stopped at the first yes.
        QCOMPARE(asks.load(), asksBeforeStop + 1);
    }
}

QTEST_MAIN(PageParserTest)
#include "PageParserTest.moc"

#include "ui/HtmlView.h"

#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>
#include <fstream>

using quelltruhe::HtmlView;

namespace {

// The source page of a file with `bytes`, built by the page builder as the program does.
std::string pageOf(const QTemporaryDir& folder, const std::string& bytes) {
    const std::string path = folder.filePath(QStringLiteral("Probe.pb")).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return quelltruhe::buildSourcePage(path, quelltruhe::Vocabulary::builtIn());
}

// A source of `lines` lines "If name_N = N".
std::string sourceOfLines(const char* name, int lines) {
    std::string source;
    for (int line = 1; line <= lines; ++line) {
        source += "If " + std::string(name) + '_' + std::to_string(line) + " = " +
                  std::to_string(line) + "\r\n";
    }
    return source;
}

QString lastLine(const QTextDocument& document) {
    QTextBlock block = document.lastBlock();
    // The indentation of the closing "</pre>" is a line of spaces inside the element.
    while (block.isValid() && block.text().trimmed().isEmpty()) {
        block = block.previous();
    }
    return block.text();
}

QTextCharFormat formatOf(const QTextDocument& document, const QString& text) {
    QTextCursor found = document.find(text);
    if (found.isNull()) {
        return {};
    }
    // The format of the characters inside the match, not of the one before it.
    found.setPosition(found.selectionStart() + 1);
    return found.charFormat();
}

} // namespace

class HtmlViewTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void pageBackgroundIsApplied();
    void spanStylesAreApplied_data();
    void spanStylesAreApplied();
    void pageStartsWithTheFirstSourceLine();
    void decodesBothEncodings_data();
    void decodesBothEncodings();
    void emptyTextShowsAnEmptyDocument();
    void largePageShowsItsBeginningAtOnceAndCompletesLater();
    void onlyTheLastPageShownIsCompleted();
    void aNewPageStartsAtItsTop();

  private:
    QTemporaryDir m_folder;
    std::unique_ptr<HtmlView> m_view;
};

void HtmlViewTest::init() {
    m_view = std::make_unique<HtmlView>();
}

void HtmlViewTest::pageBackgroundIsApplied() {
    m_view->showPage(pageOf(m_folder, "If a\r\n"));
    const QTextFrameFormat body = m_view->document()->rootFrame()->frameFormat();
    QCOMPARE(body.background().color(), QColor(0xFF, 0xFF, 0xB4));
}

void HtmlViewTest::spanStylesAreApplied_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("keyword") << "If" << true << false << QColor(0x00, 0x50, 0x50);
    QTest::newRow("built-in name") << "OpenWindow" << false << false << QColor(0x00, 0x70, 0x70);
    QTest::newRow("constant") << "#Haupt" << false << false << QColor(0x98, 0x4B, 0x64);
    QTest::newRow("string") << "Titel" << false << true << QColor(0x33, 0x33, 0x33);
    QTest::newRow("comment") << "Notiz" << false << false << QColor(0x00, 0xAB, 0xAB);
    QTest::newRow("plain text") << "fenster" << false << false << QColor(0x00, 0x00, 0x00);
}

void HtmlViewTest::spanStylesAreApplied() {
    QFETCH(QString, text);
    m_view->showPage(pageOf(m_folder, "If fenster = OpenWindow(#Haupt, \"Titel\") ; Notiz\r\n"));
    const QTextCharFormat format = formatOf(*m_view->document(), text);
    QVERIFY2(format.isValid(), qPrintable(text));
    QTEST(format.fontWeight() == QFont::Bold, "bold");
    QTEST(format.fontItalic(), "italic");
    QTEST(format.foreground().color(), "colour");
}

void HtmlViewTest::pageStartsWithTheFirstSourceLine() {
    m_view->showPage(pageOf(m_folder, "If a\r\nEndIf\r\n"));
    QCOMPARE(m_view->document()->firstBlock().text(), QStringLiteral("If a"));
    QCOMPARE(m_view->document()->firstBlock().next().text(), QStringLiteral("EndIf"));
}

void HtmlViewTest::decodesBothEncodings_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("shown");

    QTest::newRow("UTF-8") << QByteArray("; Gr\xC3\xBC\xC3\x9F"
                                         "e")
                           << QStringLiteral("; Grüße");
    QTest::newRow("Windows-1252") << QByteArray("; Gr\xFC\xDF"
                                                "e \x80")
                                  << QStringLiteral("; Grüße €");
}

void HtmlViewTest::decodesBothEncodings() {
    QFETCH(QByteArray, source);
    m_view->showPage(pageOf(m_folder, source.toStdString()));
    QTEST(m_view->document()->firstBlock().text(), "shown");
}

void HtmlViewTest::emptyTextShowsAnEmptyDocument() {
    m_view->showPage(pageOf(m_folder, "If a\r\n"));
    m_view->showPage("");
    QVERIFY(m_view->document()->isEmpty());
}

void HtmlViewTest::largePageShowsItsBeginningAtOnceAndCompletesLater() {
    m_view->showPage(pageOf(m_folder, sourceOfLines("zeile", 20000)));
    QVERIFY(m_view->isCompleting());
    QCOMPARE(m_view->document()->firstBlock().text(), QStringLiteral("If zeile_1 = 1"));
    QVERIFY(lastLine(*m_view->document()) != QStringLiteral("If zeile_20000 = 20000"));

    m_view->verticalScrollBar()->setValue(200);
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->isCompleting(), 20000);
    QCOMPARE(lastLine(*m_view->document()), QStringLiteral("If zeile_20000 = 20000"));
    QCOMPARE(m_view->document()->firstBlock().text(), QStringLiteral("If zeile_1 = 1"));
    // The styles hold in the part that came later too.
    QCOMPARE(formatOf(*m_view->document(), QStringLiteral("If zeile_19999")).fontWeight(),
             int(QFont::Bold));
    QCOMPARE(m_view->verticalScrollBar()->value(), 200);
}

void HtmlViewTest::onlyTheLastPageShownIsCompleted() {
    // The first page takes longest, so its document is ready last and must be dropped.
    m_view->showPage(pageOf(m_folder, sourceOfLines("alt", 30000)));
    m_view->showPage(pageOf(m_folder, sourceOfLines("neu", 10000)));
    m_view->showPage(pageOf(m_folder, "If klein\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(m_view->findChildren<QThread*>().isEmpty(), 20000);
    QCOMPARE(lastLine(*m_view->document()), QStringLiteral("If klein"));
}

void HtmlViewTest::aNewPageStartsAtItsTop() {
    m_view->resize(300, 200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->showPage(pageOf(m_folder, sourceOfLines("erste", 400)));
    m_view->verticalScrollBar()->setValue(300);
    m_view->showPage(pageOf(m_folder, sourceOfLines("zweite", 400)));
    QCOMPARE(m_view->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(HtmlViewTest)
#include "HtmlViewTest.moc"

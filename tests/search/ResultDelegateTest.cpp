// How a row of the results list is drawn.

#include "ui/search/ResultDelegate.h"

#include "ui/search/SearchResultModel.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTest>

using quelltruhe::ResultDelegate;
using quelltruhe::SearchResultModel;
using quelltruhe::SearchResultRow;

Q_DECLARE_METATYPE(SearchResultRow)

class ResultDelegateTest : public QObject {
    Q_OBJECT
  private slots:
    void aRowHoldsAllItDraws_data();
    void aRowHoldsAllItDraws();
    void aSelectedRowReadsInTheSelectionsInk_data();
    void aSelectedRowReadsInTheSelectionsInk();
};

void ResultDelegateTest::aRowHoldsAllItDraws_data() {
    QTest::addColumn<SearchResultRow>("row");
    QTest::newRow("name") << SearchResultRow{"Archiv/Übung.pb", 0, 1, 2,
                                             QStringLiteral("Übung.pb")};
    QTest::newRow("line") << SearchResultRow{"Archiv/A.pb", 3, 3, 5, QStringLiteral("; Ärger gj")};
}

// The dots of a capital umlaut and the tails of "g" and "j" lie beyond the font's ascent and
// descent in some faces; a row cut to the font's height would cut them off, and "Ü" read "U".
void ResultDelegateTest::aRowHoldsAllItDraws() {
    QFETCH(SearchResultRow, row);
    SearchResultModel model;
    model.append({{row}});
    QListView view;
    view.setModel(&model);
    ResultDelegate delegate(model, &view);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.font = view.font();
    option.fontMetrics = QFontMetrics(option.font);
    const QModelIndex index = model.index(0);
    option.rect = QRect(QPoint(0, 0), QSize(400, delegate.sizeHint(option, index).height()));
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(option.palette.color(QPalette::Base));
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
    }
    const QRgb ground = image.pixel(image.width() - 1, image.height() / 2);
    for (const int y : {0, image.height() - 1}) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) == ground,
                     qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
    }
}

void ResultDelegateTest::aSelectedRowReadsInTheSelectionsInk_data() {
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("fullInk");
    // Unselected, the place is quieter than the line by design.
    QTest::newRow("unselected") << false << false;
    QTest::newRow("selected") << true << true;
}

// A name row draws only the place (the file's name); its strongest ink shows the pen it had.
void ResultDelegateTest::aSelectedRowReadsInTheSelectionsInk() {
    QFETCH(bool, selected);
    QFETCH(bool, fullInk);
    SearchResultModel model;
    model.append({{SearchResultRow{"Archiv/Mmmm.pb", 0, 1, 2, QStringLiteral("Mmmm.pb")}}});
    QListView view;
    view.setModel(&model);
    ResultDelegate delegate(model, &view);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.palette.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    option.font = view.font();
    option.font.setPixelSize(24);
    option.fontMetrics = QFontMetrics(option.font);
    if (selected)
        option.state |= QStyle::State_Selected;
    const QModelIndex index = model.index(0);
    option.rect = QRect(QPoint(0, 0), QSize(400, delegate.sizeHint(option, index).height()));
    // The ground the list gives a row, whatever the style draws of it.
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
    }
    const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    bool reached = false;
    for (int y = 0; y < image.height() && !reached; ++y)
        for (int x = 0; x < image.width() && !reached; ++x)
            reached = image.pixel(x, y) == ink.rgb();
    QCOMPARE(reached, fullInk);
}

QTEST_MAIN(ResultDelegateTest)
#include "ResultDelegateTest.moc"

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

QTEST_MAIN(ResultDelegateTest)
#include "ResultDelegateTest.moc"

#include "ui/Geometry.h"

#include <QTest>

using quelltruhe::computeLayout;
using quelltruhe::LayoutPass;
using quelltruhe::WindowLayout;

Q_DECLARE_METATYPE(LayoutPass)

class GeometryTest : public QObject {
    Q_OBJECT
  private slots:
    void layout_data();
    void layout();
    void centring_data();
    void centring();
};

void GeometryTest::layout_data() {
    QTest::addColumn<QSize>("inner");
    QTest::addColumn<int>("splitOffset");
    QTest::addColumn<LayoutPass>("pass");
    QTest::addColumn<QRect>("fileList");
    QTest::addColumn<int>("nameColumn");
    QTest::addColumn<QRect>("tabPanel");
    QTest::addColumn<QRect>("htmlView");
    QTest::addColumn<QRect>("nameField");
    QTest::addColumn<QRect>("saveButton");
    QTest::addColumn<QRect>("editor");

    // 800 x 600 with a 25-pixel menu bar; Q = (800 - 188) / 4 = 153.
    QTest::newRow("first layout") << QSize(800, 575) << 0 << LayoutPass::First
                                  << QRect(5, 5, 150, 565) << 160 << QRect(160, 5, 635, 565)
                                  << QRect(5, 7, 617, 529) << QRect(5, 7, 459, 25)
                                  << QRect(469, 5, 153, 30) << QRect(5, 40, 617, 495);
    // Only the HtmlView moves, from y = 7 to y = 5.
    QTest::newRow("relayout at the start size")
        << QSize(800, 575) << 0 << LayoutPass::Relayout << QRect(5, 5, 150, 565) << 160
        << QRect(160, 5, 635, 565) << QRect(5, 5, 617, 529) << QRect(5, 7, 459, 25)
        << QRect(469, 5, 153, 30) << QRect(5, 40, 617, 495);
    // The list widens by 100, the panel shifts and narrows by 100; Q = (700 - 188) / 4 = 128.
    QTest::newRow("gap dragged 100 to the right")
        << QSize(800, 575) << 100 << LayoutPass::Relayout << QRect(5, 5, 250, 565) << 260
        << QRect(260, 5, 535, 565) << QRect(5, 5, 517, 529) << QRect(5, 7, 384, 25)
        << QRect(394, 5, 128, 30) << QRect(5, 40, 517, 495);
    // The cursor left the window during a drag: offset -151, a list of negative width.
    QTest::newRow("cursor outside during a drag")
        << QSize(800, 575) << -151 << LayoutPass::Relayout << QRect(5, 5, -1, 565) << 9
        << QRect(9, 5, 786, 565) << QRect(5, 5, 768, 529) << QRect(5, 7, 570, 25)
        << QRect(580, 5, 190, 30) << QRect(5, 40, 768, 495);
    // Q = (250 - 188) / 4 = 15: a 45-pixel name field and a 15-pixel button.
    QTest::newRow("250 pixels wide")
        << QSize(250, 125) << 0 << LayoutPass::Relayout << QRect(5, 5, 150, 115) << 160
        << QRect(160, 5, 85, 115) << QRect(5, 5, 67, 79) << QRect(5, 7, 45, 25)
        << QRect(55, 5, 15, 30) << QRect(5, 40, 67, 45);
    // (101 - 188) / 4 truncates toward zero to -21, not down to -22; nothing is clamped.
    QTest::newRow("narrower than the panel needs")
        << QSize(101, 50) << 0 << LayoutPass::Relayout << QRect(5, 5, 150, 40) << 160
        << QRect(160, 5, -64, 40) << QRect(5, 5, -82, 4) << QRect(5, 7, -63, 25)
        << QRect(-53, 5, -21, 30) << QRect(5, 40, -82, -30);
}

void GeometryTest::layout() {
    QFETCH(QSize, inner);
    QFETCH(int, splitOffset);
    QFETCH(LayoutPass, pass);
    const WindowLayout layout = computeLayout(inner, splitOffset, pass);
    QTEST(layout.fileList, "fileList");
    QTEST(layout.nameColumnWidth, "nameColumn");
    QTEST(layout.tabPanel, "tabPanel");
    QTEST(layout.htmlView, "htmlView");
    QTEST(layout.nameField, "nameField");
    QTEST(layout.saveButton, "saveButton");
    QTEST(layout.editor, "editor");
}

void GeometryTest::centring_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("fits") << QSize(1920, 1080) << QSize(802, 629) << QPoint(559, 225);
    QTest::newRow("odd remainders truncate")
        << QSize(1025, 769) << QSize(800, 600) << QPoint(112, 84);
    // The outer size is clamped to the screen first, so the corner stays on the screen.
    QTest::newRow("larger than the screen") << QSize(640, 480) << QSize(802, 629) << QPoint(0, 0);
}

void GeometryTest::centring() {
    QFETCH(QSize, screen);
    QFETCH(QSize, outer);
    QTEST(quelltruhe::centredPosition(screen, outer), "position");
}

QTEST_APPLESS_MAIN(GeometryTest)
#include "GeometryTest.moc"

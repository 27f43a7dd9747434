/*
 * Feeds plain cursor columns to press, tick and release to check when a splitter drag starts,
 * moves and ends. The functions work on a SplitterState the test owns, so there is no window and
 * not even an application object. A press has to land in the four-pixel gap before a tick may move
 * anything, and the offset then stays where the last tick put it.
 */
#include "ui/Splitter.h"

#include <QTest>

using quelltruhe::SplitterState;

class SplitterTest : public QObject {
    Q_OBJECT
  private slots:
    void pressStartsDragOnlyInsideTheGap_data();
    void pressStartsDragOnlyInsideTheGap();
    void dragFollowsTheCursorUntilRelease();
    void tickAndReleaseWithoutDragChangeNothing();
};

void SplitterTest::pressStartsDragOnlyInsideTheGap_data() {
    QTest::addColumn<int>("splitOffset");
    QTest::addColumn<int>("cursorX");
    QTest::addColumn<bool>("dragging");

    // The gap lies strictly between the list's right edge and the panel's left edge.
    QTest::newRow("list's edge") << 0 << 155 << false;
    QTest::newRow("first gap pixel") << 0 << 156 << true;
    QTest::newRow("last gap pixel") << 0 << 159 << true;
    QTest::newRow("panel's edge") << 0 << 160 << false;
    // The gap runs from 156 + offset to 159 + offset: an offset of 100 puts it at 256 to 259, so
    // 257 hits and 157 misses.
    QTest::newRow("gap moved with the offset") << 100 << 257 << true;
    QTest::newRow("old gap after a move") << 100 << 157 << false;
    // A cursor outside the window reads -1, which is inside the gap only for offset -157 ... -160.
    QTest::newRow("outside, ordinary offset") << 0 << -1 << false;
    QTest::newRow("outside, collapsed list") << -158 << -1 << true;
}

void SplitterTest::pressStartsDragOnlyInsideTheGap() {
    QFETCH(int, splitOffset);
    QFETCH(int, cursorX);
    SplitterState state{splitOffset, false};
    quelltruhe::splitterPress(state, cursorX);
    QTEST(state.dragging, "dragging");
    QCOMPARE(state.splitOffset, splitOffset);
}

void SplitterTest::dragFollowsTheCursorUntilRelease() {
    SplitterState state;
    quelltruhe::splitterPress(state, 157);
    QVERIFY(quelltruhe::splitterTick(state, 250));
    QCOMPARE(state.splitOffset, 100);
    // Leaving the window collapses the list; coming back restores it.
    QVERIFY(quelltruhe::splitterTick(state, -1));
    // The offset is the cursor minus 150, whatever pixel was pressed: 250 gives 100 and -1 gives
    // -151.
    QCOMPARE(state.splitOffset, -151);
    QVERIFY(quelltruhe::splitterTick(state, 250));
    QCOMPARE(state.splitOffset, 100);
    QVERIFY(quelltruhe::splitterRelease(state));
    QVERIFY(!state.dragging);
    QCOMPARE(state.splitOffset, 100);
}

void SplitterTest::tickAndReleaseWithoutDragChangeNothing() {
    SplitterState state{40, false};
    // Had this tick moved the splitter, the offset would be 150.
    QVERIFY(!quelltruhe::splitterTick(state, 300));
    QVERIFY(!quelltruhe::splitterRelease(state));
    QCOMPARE(state.splitOffset, 40);
    QVERIFY(!state.dragging);
}

QTEST_APPLESS_MAIN(SplitterTest)
#include "SplitterTest.moc"

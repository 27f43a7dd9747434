#include "ui/editor/TextFinder.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace quelltruhe;

Q_DECLARE_METATYPE(quelltruhe::FindOptions)

namespace {

// Line starts: 0, 19, 41.
const QString SOURCE = QStringLiteral("Dim Name$ = \"Name\"\nname = Name_2 + #Name\nNAME.s");

FindOptions options(bool matchCase, bool wholeWord, bool regularExpression) {
    return {matchCase, wholeWord, regularExpression};
}

} // namespace

class TextFinderTest : public QObject {
    Q_OBJECT
  private slots:
    void findsEachMatchInTurnAndGoesRound_data();
    void findsEachMatchInTurnAndGoesRound();
    void findsNothing_data();
    void findsNothing();
    void forwardBeginsAtTheSelectionsEnd();
    void wordsAreLettersDigitsAndThreeSigns();
    void replacementTakesGroupsOnlyForExpressions_data();
    void replacementTakesGroupsOnlyForExpressions();
    void selectionCountsAsMatchOnlyWhenItIsOneWhole();
    void replaceAllIsOneUndoStep();
    void replaceAllWithoutMatchChangesNothing();
    void expressionThatGivesUpOnALineSaysWhere();
};

void TextFinderTest::findsEachMatchInTurnAndGoesRound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<FindOptions>("options");
    QTest::addColumn<QList<int>>("starts");

    QTest::newRow("any case") << "name" << options(false, false, false)
                              << QList<int>{4, 13, 19, 26, 36, 41};
    QTest::newRow("match case") << "Name" << options(true, false, false)
                                << QList<int>{4, 13, 26, 36};
    // "$", "#" and "_" belong to the word, as in PureBasic names.
    QTest::newRow("whole word") << "name" << options(false, true, false) << QList<int>{13, 19, 41};
    QTest::newRow("expression") << "^n\\w+" << options(false, false, true) << QList<int>{19, 41};
    QTest::newRow("expression, match case")
        << "^n\\w+" << options(true, false, true) << QList<int>{19};
    QTest::newRow("expression, whole word")
        << "nam." << options(false, true, true) << QList<int>{13, 19, 41};
    // Without the option the characters of an expression are plain text.
    QTest::newRow("dot as text") << "e." << options(false, false, false) << QList<int>{44};
}

void TextFinderTest::findsEachMatchInTurnAndGoesRound() {
    QFETCH(QString, text);
    QFETCH(FindOptions, options);
    QFETCH(QList<int>, starts);
    QTextDocument document(SOURCE);
    const QRegularExpression pattern = findPattern(text, options);
    QVERIFY2(pattern.isValid(), qPrintable(pattern.errorString()));

    for (const FindDirection direction : {FindDirection::Forward, FindDirection::Backward}) {
        QList<int> expected = starts;
        if (direction == FindDirection::Backward) {
            std::reverse(expected.begin(), expected.end());
        }
        // Twice round, so the step past the last match goes back to the first.
        expected += expected;
        QList<int> found;
        QTextCursor cursor(&document);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            cursor = findMatch(pattern, cursor, direction).match;
            QVERIFY(!cursor.isNull());
            found.append(cursor.selectionStart());
        }
        QCOMPARE(found, expected);
    }
}

void TextFinderTest::findsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<FindOptions>("options");

    QTest::newRow("absent") << "Procedure" << options(false, false, false);
    QTest::newRow("only inside words") << "am" << options(false, true, false);
    QTest::newRow("empty") << "" << options(false, false, false);
    // An expression that matches only empty text would otherwise stop at every character.
    QTest::newRow("empty matches only") << "(?=Name)" << options(false, false, true);
    QTest::newRow("wrong expression") << "Name(" << options(false, false, true);
    // Matches stay within a line.
    QTest::newRow("across lines") << "NAME\\nNAME" << options(false, false, true);
}

void TextFinderTest::findsNothing() {
    QFETCH(QString, text);
    QFETCH(FindOptions, options);
    QTextDocument document(SOURCE);
    const QRegularExpression pattern = findPattern(text, options);
    for (const FindDirection direction : {FindDirection::Forward, FindDirection::Backward}) {
        const FoundMatch found = findMatch(pattern, QTextCursor(&document), direction);
        QVERIFY(found.match.isNull());
        QCOMPARE(found.gaveUpOnLine, -1);
    }
}

void TextFinderTest::forwardBeginsAtTheSelectionsEnd() {
    QTextDocument document(QStringLiteral("aaaa"));
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    const QRegularExpression pattern = findPattern(QStringLiteral("aa"), {});
    // "aa" at 2 overlaps the selection and is passed over; round the end, 0 is next.
    QCOMPARE(findMatch(pattern, cursor, FindDirection::Forward).match.selectionStart(), 0);
    cursor.setPosition(3);
    QCOMPARE(findMatch(pattern, cursor, FindDirection::Backward).match.selectionStart(), 2);
}

void TextFinderTest::wordsAreLettersDigitsAndThreeSigns() {
    // Beside "x": a letter beyond ASCII, a superscript (a number, not a decimal digit), "_",
    // "$", "#", a decimal digit.
    QTextDocument document(QStringLiteral("x\u00E4 x\u00B2 x_ x$ x# x1"));
    const QRegularExpression pattern = findPattern(QStringLiteral("x"), options(true, true, false));
    const QTextCursor found =
        findMatch(pattern, QTextCursor(&document), FindDirection::Forward).match;
    QCOMPARE(found.selectionStart(), 3);
    QCOMPARE(findMatch(pattern, found, FindDirection::Forward).match.selectionStart(), 3);
}

void TextFinderTest::replacementTakesGroupsOnlyForExpressions_data() {
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("regularExpression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("groups") << "\\2 \\1 (\\0)" << true << "b a (a=b)";
    QTest::newRow("backslash") << "\\\\1" << true << "\\1";
    QTest::newRow("group beyond the pattern's") << "[\\7]" << true << "[]";
    QTest::newRow("plain text") << "\\2 \\1" << false << "\\2 \\1";
}

void TextFinderTest::replacementTakesGroupsOnlyForExpressions() {
    QFETCH(QString, replacement);
    QFETCH(bool, regularExpression);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(\\w)=(\\w)")).match(QStringLiteral("x a=b"));
    QTEST(replacementFor(match, replacement, regularExpression), "expected");
}

void TextFinderTest::selectionCountsAsMatchOnlyWhenItIsOneWhole() {
    QTextDocument document(SOURCE);
    const QRegularExpression pattern = findPattern(QStringLiteral("name"), {});
    QTextCursor cursor(&document);
    const auto select = [&cursor](int from, int to) {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
    };
    select(4, 8);
    QVERIFY(matchOfSelection(pattern, cursor).hasMatch());
    select(4, 7);
    QVERIFY(!matchOfSelection(pattern, cursor).hasMatch());
    select(3, 8);
    QVERIFY(!matchOfSelection(pattern, cursor).hasMatch());
    cursor.setPosition(4);
    QVERIFY(!matchOfSelection(pattern, cursor).hasMatch());
}

void TextFinderTest::replaceAllIsOneUndoStep() {
    QTextDocument document(SOURCE);
    document.clearUndoRedoStacks();
    const QRegularExpression pattern =
        findPattern(QStringLiteral("(n)ame"), options(false, true, true));
    QCOMPARE(replaceAll(document, pattern, QStringLiteral("\\1ick"), true).count, 3);
    QCOMPARE(document.toPlainText(),
             QStringLiteral("Dim Name$ = \"Nick\"\nnick = Name_2 + #Name\nNick.s"));
    document.undo();
    QCOMPARE(document.toPlainText(), SOURCE);
    QVERIFY(!document.isUndoAvailable());
}

void TextFinderTest::replaceAllWithoutMatchChangesNothing() {
    QTextDocument document(SOURCE);
    document.clearUndoRedoStacks();
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);
    QCOMPARE(replaceAll(document, findPattern(QStringLiteral("Procedure"), {}), QStringLiteral("x"),
                        false)
                 .count,
             0);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!document.isUndoAvailable());
}

// Nested repetitions make the matcher give up on a line whose run of "a" is long enough; that
// line holds a match all the same, so the find stops there and says so, in both directions,
// instead of taking the line for one without a match and trying every other line the same way.
void TextFinderTest::expressionThatGivesUpOnALineSaysWhere() {
    const QString hard = QString(40, u'a') + QStringLiteral("d b");
    QTextDocument document(QStringLiteral("b\n") + hard + QStringLiteral("\n") + hard);
    const QRegularExpression pattern =
        findPattern(QStringLiteral("(a*)*b"), options(false, false, true));
    QTextCursor cursor(&document);
    // From the end of line 1's match: line 2 is the first to give up, forward; backward from
    // the start of line 3, line 2 again.
    cursor.setPosition(1);
    FoundMatch found = findMatch(pattern, cursor, FindDirection::Forward);
    QVERIFY(found.match.isNull());
    QCOMPARE(found.gaveUpOnLine, 1);
    cursor.setPosition(document.findBlockByNumber(2).position());
    found = findMatch(pattern, cursor, FindDirection::Backward);
    QVERIFY(found.match.isNull());
    QCOMPARE(found.gaveUpOnLine, 1);
    QCOMPARE(gaveUpNotice(found.gaveUpOnLine), QStringLiteral("Ausdruck zu aufwendig in Zeile 2"));

    // The lines before it are replaced, as one undo step; it and the lines after stay.
    document.clearUndoRedoStacks();
    const Replaced replaced = replaceAll(document, pattern, QStringLiteral("B"), true);
    QCOMPARE(replaced.count, 1);
    QCOMPARE(replaced.gaveUpOnLine, 1);
    QCOMPARE(document.toPlainText(), QStringLiteral("B\n") + hard + QStringLiteral("\n") + hard);
}

QTEST_MAIN(TextFinderTest)
#include "TextFinderTest.moc"

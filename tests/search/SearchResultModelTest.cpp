// The rows of the results list, which come in batches and stay in them.

#include "ui/search/SearchResultModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using quelltruhe::SearchResultModel;
using quelltruhe::SearchResultRow;

namespace {

// A batch of rows of Archiv/A.pb whose lines are `lines`.
SearchResultModel::Batch batchOf(std::initializer_list<int> lines) {
    SearchResultModel::Batch batch;
    for (const int line : lines)
        batch.push_back({"Archiv/A.pb", line, 1, 1, QStringLiteral("x")});
    return batch;
}

std::vector<SearchResultModel::Batch> batches(std::vector<SearchResultModel::Batch> each) {
    return each;
}

QList<int> linesOf(const SearchResultModel& model) {
    QList<int> lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines << model.row(row).line;
    return lines;
}

} // namespace

class SearchResultModelTest : public QObject {
    Q_OBJECT
  private slots:
    void rowsKeepTheirOrderAcrossBatches();
};

void SearchResultModelTest::rowsKeepTheirOrderAcrossBatches() {
    SearchResultModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Empty batches among them, as a search of files without matches sends.
    model.append(batches({batchOf({1, 2}), batchOf({}), batchOf({3})}));
    model.append(batches({batchOf({}), batchOf({4, 5, 6}), batchOf({7})}));
    QCOMPARE(linesOf(model), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(model.index(4).data().toString(), QStringLiteral("A.pb:5: x"));

    model.clear();
    QCOMPARE(model.rowCount(), 0);
    model.append(batches({batchOf({8})}));
    QCOMPARE(linesOf(model), QList<int>{8});
}

QTEST_GUILESS_MAIN(SearchResultModelTest)
#include "SearchResultModelTest.moc"

#pragma once
// Draws a row of the results list: the file and line, then the line with its match marked.

#include <QStyledItemDelegate>

namespace quelltruhe {

class SearchResultModel;

class ResultDelegate : public QStyledItemDelegate {
  public:
    ResultDelegate(const SearchResultModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const SearchResultModel& m_model;
};

} // namespace quelltruhe

#pragma once
// Find and replace in the editor: a bar over the editor's text, inside the editor, so the Edit
// tab's layout stays as it is whether the bar is shown or not.

#include "ui/editor/FindOptions.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quelltruhe {

class FindBar : public QWidget {
    Q_OBJECT
  public:
    // A hidden child of `editor`; the editor places and shows it.
    explicit FindBar(QPlainTextEdit& editor);

    // Prepares the bar for showing: with the replace row or without, with `text` (if any) in the
    // find field, which takes the focus with its text selected.
    void prepare(bool withReplace, const QString& text);

    QString text() const;
    FindOptions options() const;
    void setQuery(const QString& text, FindOptions options);

    // Selects the next match of the query in that direction, going round the text's end; false
    // when there is none or the expression is wrong, which the bar then says.
    [[nodiscard]] bool find(FindDirection direction);
    // Replaces the selection if it is a match, then finds the next one.
    void replaceOne();
    // Replaces every match as one step of the undo history.
    void replaceEverything();

  signals:
    void closeRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    [[nodiscard]] bool patternIsValid(const QRegularExpression& pattern);

    QPlainTextEdit& m_editor;
    QLineEdit* m_findField;
    QLineEdit* m_replaceField;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QCheckBox* m_expression;
    QLabel* m_status;
    QWidget* m_replaceRow;
};

} // namespace quelltruhe

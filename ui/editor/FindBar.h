#pragma once
// Find and replace in the editor: a bar over the editor's text, inside the editor, so the Edit
// tab's layout stays as it is whether the bar is shown or not.

#include "ui/editor/FindOptions.h"

#include <QRegularExpression>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quelltruhe {

class FindBar : public QWidget {
    Q_OBJECT
  public:
    // A hidden child of `editor`; the editor places and shows it. `wholeText` runs before each
    // search and replacement and puts the editor's whole text into its document.
    FindBar(QPlainTextEdit& editor, std::function<void()> wholeText);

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
    // Clears what the last search or replacement said, which belongs to the text it ran on.
    void forgetResult();

  signals:
    void closeRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The query's pattern over the editor's whole text; none for an empty query or a wrong
    // expression, which the bar then says.
    std::optional<QRegularExpression> usablePattern();

    QPlainTextEdit& m_editor;
    std::function<void()> m_wholeText;
    QLineEdit* m_findField;
    QLineEdit* m_replaceField;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QCheckBox* m_expression;
    QLabel* m_status;
    QWidget* m_replaceRow;
};

} // namespace quelltruhe

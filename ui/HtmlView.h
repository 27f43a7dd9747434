#pragma once
// The "Sourcecode" tab's page view: a rich-text browser that loads whole documents given as bytes,
// follows no links and keeps no history.

#include <QTextBrowser>
#include <memory>
#include <string_view>
#include <vector>

class QThread;

namespace quelltruhe {

class HtmlView : public QTextBrowser {
    Q_OBJECT
  public:
    explicit HtmlView(QWidget* parent = nullptr);
    // Waits for documents still being built; each is built by a child QThread of the view.
    ~HtmlView() override;

    // Loads `page` (UTF-8 when valid, else Windows-1252) as the current document; "" shows an
    // empty document. A large page shows its beginning at once and becomes complete a moment
    // later, inside the event processing, the way a browser renders a long page progressively.
    void showPage(std::string_view page);

    // The page shown is large and its complete document is still being built.
    bool isCompleting() const;

    // Text the user selected in the page, lines separated by LF.
    bool hasSelection() const;
    QString selectedText() const;

  private:
    void buildInBackground(QString html);
    void adopt(std::unique_ptr<QTextDocument> document);

    // Counts the pages shown, so that a document built for an earlier one is dropped.
    quint64 m_generation = 0;
    std::vector<QThread*> m_builders;
    bool m_completing = false;
};

} // namespace quelltruhe

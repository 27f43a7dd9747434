#include "ui/HtmlView.h"

#include "ui/TextCodec.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <string>

namespace quelltruhe {
namespace {

// Pages up to this many characters are built at once; Qt needs roughly 25 ms per 100,000.
constexpr qsizetype LARGE_PAGE = 128 * 1024;
// The beginning of a large page that is shown at once: more lines than any screen holds.
constexpr qsizetype PREVIEW = 48 * 1024;

// Qt's rich-text engine ignores a style sheet wrapped in "<!--" and "-->", so the markers inside
// <style> are dropped; the rest of the page is unchanged.
std::string withoutStyleCommentMarkers(std::string_view page) {
    std::string result(page);
    std::size_t searchFrom = 0;
    for (;;) {
        const std::size_t open = result.find("<style", searchFrom);
        if (open == std::string::npos) {
            return result;
        }
        const std::size_t close = result.find("</style>", open);
        if (close == std::string::npos) {
            return result;
        }
        std::string sheet = result.substr(open, close - open);
        for (const std::string_view marker : {std::string_view("<!--"), std::string_view("-->")}) {
            for (std::size_t at = sheet.find(marker); at != std::string::npos;
                 at = sheet.find(marker, at)) {
                sheet.erase(at, marker.size());
            }
        }
        result.replace(open, close - open, sheet);
        searchFrom = open + sheet.size() + 1;
    }
}

QString htmlForQt(std::string_view page) {
    QString html = decodeText(withoutStyleCommentMarkers(page)).text;
    // HTML reads CR LF as one line break, but Qt's parser skips the line break right after <pre>
    // only when it is a bare LF; otherwise every page would start with an empty line.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return html;
}

// Works in any thread: the document belongs to no widget until it is adopted.
std::unique_ptr<QTextDocument> buildDocument(const QString& html, const QFont& font) {
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font);
    document->setHtml(html);
    return document;
}

} // namespace

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

HtmlView::~HtmlView() {
    for (QThread* builder : m_builders) {
        builder->wait();
    }
}

void HtmlView::showPage(std::string_view page) {
    ++m_generation;
    m_completing = false;
    if (page.empty()) {
        clear();
        return;
    }
    // Every page starts at its top, whatever part of the previous one was in view.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    QString html = htmlForQt(page);
    if (html.size() <= LARGE_PAGE) {
        adopt(buildDocument(html, font()));
        return;
    }
    // HTML is read front to back: the beginning up to a line break shows as the complete page
    // will, whatever is left open there being closed at the end.
    const qsizetype lineEnd = html.indexOf(u'\n', PREVIEW);
    adopt(buildDocument(html.left(lineEnd), font()));
    buildInBackground(std::move(html));
}

bool HtmlView::isCompleting() const {
    return m_completing;
}

bool HtmlView::hasSelection() const {
    return textCursor().hasSelection();
}

QString HtmlView::selectedText() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void HtmlView::buildInBackground(QString html) {
    auto built = std::make_shared<std::unique_ptr<QTextDocument>>();
    QThread* builder =
        QThread::create([built, html = std::move(html), font = font(), home = thread()] {
            std::unique_ptr<QTextDocument> document = buildDocument(html, font);
            document->moveToThread(home);
            *built = std::move(document);
        });
    builder->setParent(this);
    m_builders.push_back(builder);
    m_completing = true;
    connect(builder, &QThread::finished, this, [this, builder, built, generation = m_generation] {
        std::erase(m_builders, builder);
        builder->wait();
        delete builder;
        if (generation != m_generation) {
            return;
        }
        m_completing = false;
        // The complete page replaces its beginning where the user may already have scrolled to.
        const int top = verticalScrollBar()->value();
        const int left = horizontalScrollBar()->value();
        adopt(std::move(*built));
        verticalScrollBar()->setValue(top);
        horizontalScrollBar()->setValue(left);
    });
    builder->start();
}

void HtmlView::adopt(std::unique_ptr<QTextDocument> document) {
    // The browser deletes a document of its own making when it gets another; ours are ours.
    const QPointer<QTextDocument> previous = this->document();
    document->setParent(this);
    setDocument(document.release());
    if (previous && previous->parent() == this) {
        delete previous;
    }
}

} // namespace quelltruhe

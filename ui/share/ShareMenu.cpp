#include "ui/share/ShareMenu.h"

#include "archive/CommandTexts.h"
#include "archive/OpenFileCommands.h"
#include "highlight/ShareFormats.h"
#include "highlight/SourceDecoding.h"
#include "ui/Editor.h"
#include "ui/FileDialogs.h"
#include "ui/HtmlView.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramTexts.h"
#include "ui/TextCodec.h"
#include "ui/WaitWindow.h"
#include "ui/share/SharePages.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextBlock>
#include <filesystem>
#include <optional>

namespace quelltruhe {
namespace {

// Followed by CR LF and the path, as the other failures are told.
constexpr char PDF_FAILED[] = "Fehler: PDF konnte nicht geschrieben werden!";
constexpr char PRINT_FAILED[] = "Fehler: Druck konnte nicht gestartet werden!";
// After the question that the name exists and the path.
constexpr char REPLACE_QUESTION[] = "\r\nErsetzen ?";
constexpr char PAGES_IN_PROGRESS[] = "Die Seiten werden erstellt …";

// A selection and the whole lines it lies in, joined by LF; `begin` and `end` are positions in
// `lines`.
struct SelectedLines {
    QString lines;
    qsizetype begin = 0;
    qsizetype end = 0;
    // The lines begin with the text's first.
    bool fromFirstLine = false;
};

// The view's selection is its characters from its start to its end, lines joined by LF as in the
// page's text, so it stands in that text whole from where it starts.
std::optional<SelectedLines> pageSelection(const HtmlView& view) {
    if (!view.hasSelection())
        return std::nullopt;
    const QString selected = view.selectedText();
    const auto [line, column] = view.selectionStart();
    const QString page = view.pageText();
    const auto endOfLine = [&page](qsizetype from) {
        const qsizetype at = page.indexOf(u'\n', from);
        return at < 0 ? page.size() : at;
    };
    qsizetype lineStart = 0;
    for (int at = 1; at < line; ++at)
        lineStart = endOfLine(lineStart) + 1;
    const qsizetype begin = std::min<qsizetype>(column - 1, endOfLine(lineStart) - lineStart);
    const qsizetype end = begin + selected.size();
    return SelectedLines{page.sliced(lineStart, endOfLine(lineStart + end) - lineStart), begin, end,
                         line == 1};
}

std::optional<SelectedLines> editorSelection(const QTextCursor& cursor) {
    if (!cursor.hasSelection())
        return std::nullopt;
    const QTextBlock first = cursor.document()->findBlock(cursor.selectionStart());
    const QTextBlock last = cursor.document()->findBlock(cursor.selectionEnd());
    QString lines = first.text();
    for (QTextBlock block = first; block != last;) {
        block = block.next();
        lines += u'\n';
        lines += block.text();
    }
    // The editor breaks a line inside a paragraph by U+2028.
    lines.replace(QChar::LineSeparator, u'\n');
    return SelectedLines{lines, cursor.selectionStart() - first.position(),
                         cursor.selectionEnd() - first.position(), first.blockNumber() == 0};
}

// The clipboard's text of a form. A text that begins with U+FEFF keeps it, which
// QString::fromStdString would drop as a byte-order mark.
QString clipboardText(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text));
}

// Runs `paint` with a progress window over `owner` that can stop it; the window keeps answering
// meanwhile, and `stopped` is called when the user stops it.
SharePaint withProgress(
    QWidget* owner, const std::function<SharePaint(const ShareProgress&)>& paint,
    const std::function<void()>& stopped = [] {}) {
    constexpr int steps = 1000;
    QProgressDialog dialog(QString::fromUtf8(PAGES_IN_PROGRESS), QStringLiteral("Cancel"), 0, steps,
                           owner);
    dialog.setWindowTitle(QString::fromUtf8(WINDOW_TITLE));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(PROGRESS_DELAY_MS);
    dialog.setValue(0);
    return paint([&](double done) {
        // A modal dialog's setValue also lets the window's events through.
        dialog.setValue(static_cast<int>(done * steps));
        if (!dialog.wasCanceled())
            return true;
        stopped();
        return false;
    });
}

} // namespace

ShareMenu::ShareMenu(MainWindow& window, const OpenFileCommands& commands,
                     const Vocabulary& vocabulary)
    : m_window(window), m_commands(commands), m_vocabulary(vocabulary) {
    m_menu = window.menuBar()->addMenu(QStringLiteral("Share"));
    m_menu->setObjectName(QStringLiteral("MenuShare"));
    const auto add = [this](const char* text, const char* name, auto run) {
        QAction* action = m_menu->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromUtf8(name));
        connect(action, &QAction::triggered, this, run);
    };
    add("Copy as BBCode", "MenuCopyAsBBCode", [this] { copy(ShareFormat::BBCode); });
    add("Copy as Coloured BBCode", "MenuCopyAsColouredBBCode",
        [this] { copy(ShareFormat::ColouredBBCode); });
    add("Copy as HTML", "MenuCopyAsHtml", [this] { copy(ShareFormat::HtmlFragment); });
    m_menu->addSeparator();
    add("Print…", "MenuPrint", [this] { print(); });
    add("Export as PDF…", "MenuExportPdf", [this] { exportPdf(); });
    connect(m_menu, &QMenu::aboutToShow, this, &ShareMenu::refresh);
    refresh();
}

void ShareMenu::refresh() {
    const bool open = !m_commands.state().currentFile.empty();
    for (QAction* action : m_menu->actions())
        action->setEnabled(open);
}

bool ShareMenu::selection(std::string& bytes, ShareExcerpt& excerpt) const {
    const std::optional<SelectedLines> selected =
        m_window.tabPanel().currentIndex() == 0 ? pageSelection(m_window.htmlView())
                                                : editorSelection(m_window.editor().textCursor());
    if (!selected)
        return false;
    bytes = selected->lines.toStdString();
    const QStringView lines(selected->lines);
    const auto utf8Length = [](QStringView piece) { return std::size_t(piece.toUtf8().size()); };
    excerpt.text = bytes;
    excerpt.begin = utf8Length(lines.first(selected->begin));
    excerpt.end =
        excerpt.begin + utf8Length(lines.sliced(selected->begin, selected->end - selected->begin));
    if (selected->fromFirstLine) {
        std::string source;
        std::error_code error;
        // A file that cannot be read has no mark to show; sharing the selection needs none.
        excerpt.afterMark = readSourceFile(m_commands.state().currentFile, source, error) &&
                            sourceDecodingOf(source).skipped > 0;
    }
    return true;
}

bool ShareMenu::readOpenFile(std::string& bytes) const {
    std::error_code error;
    if (readSourceFile(m_commands.state().currentFile, bytes, error))
        return true;
    showNotice(&m_window,
               failureNotice(READ_FAILED_NOTICE, m_commands.state().currentFile, error.message()));
    return false;
}

bool ShareMenu::readShownText(std::string& bytes) const {
    if (m_window.tabPanel().currentIndex() != 0 && m_commands.state().modified) {
        bytes = m_window.editor().editorText();
        return true;
    }
    return readOpenFile(bytes);
}

QString ShareMenu::openFileName() const {
    return shownName(std::filesystem::path(m_commands.state().currentFile).filename().string());
}

void ShareMenu::copy(ShareFormat format) {
    if (m_commands.state().currentFile.empty())
        return;
    std::string bytes;
    ShareExcerpt excerpt;
    const bool selected = selection(bytes, excerpt);
    if (!selected && !readShownText(bytes))
        return;
    const std::string name = std::filesystem::path(m_commands.state().currentFile).filename();
    const auto shared = [&](ShareFormat as) {
        return clipboardText(selected ? shareExcerpt(as, excerpt, name, m_vocabulary)
                                      : shareText(as, bytes, name, m_vocabulary));
    };
    auto* data = new QMimeData;
    if (format == ShareFormat::HtmlFragment) {
        // Programs that show no HTML paste the text itself.
        data->setHtml(shared(format));
        format = ShareFormat::PlainText;
    }
    data->setText(shared(format));
    QGuiApplication::clipboard()->setMimeData(data);
}

void ShareMenu::print() {
    std::string bytes;
    if (m_commands.state().currentFile.empty() || !readShownText(bytes))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(openFileName());
    QPrintDialog dialog(&printer, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stopped, a printer that prints to a file would leave the sheets painted so far in place of
    // a file of that name; such a file is written as an export writes one.
    const QString file = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
        writePdf(file, QFile::encodeName(file).toStdString(), printer.pageLayout(), bytes);
        return;
    }
    const QString name = openFileName();
    const SharePaint painted = withProgress(
        &m_window,
        [&](const ShareProgress& progress) {
            return paintSharePages(printer, bytes, name, m_vocabulary, progress);
        },
        [&printer] {
            // Else the printer would print the sheets painted so far.
            (void)printer.abort(); // a print run that cannot be aborted has nothing left to stop
        });
    if (painted == SharePaint::Failed)
        showNotice(&m_window, PRINT_FAILED);
}

void ShareMenu::exportPdf() {
    std::string bytes;
    if (m_commands.state().currentFile.empty() || !readShownText(bytes))
        return;
    const QString name = openFileName();
    // The source's name with ".pdf", as a printer's dialog offers it.
    const QString suggested = QFileInfo(name).completeBaseName() + QStringLiteral(".pdf");
    std::string path = pickSaveFile(&m_window, "Export as PDF", ".", "PDF|*.pdf", suggested);
    if (path.empty())
        return;
    QString target = QFile::decodeName(QByteArray::fromStdString(path));
    if (QFileInfo(target).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0) {
        path += ".pdf";
        target += QStringLiteral(".pdf");
    }
    // The dialog asks nothing, as Save's does; a file of the name may well be something else.
    if (QFileInfo::exists(target) &&
        !askYesNoDefaultNo(&m_window,
                           std::string(FILE_EXISTS_QUESTION) + "\r\n" + path + REPLACE_QUESTION))
        return;
    writePdf(target, path, exportPageLayout(), bytes);
}

void ShareMenu::writePdf(const QString& target, const std::string& path, const QPageLayout& layout,
                         const std::string& bytes) {
    const QString name = openFileName();
    QString reason;
    const SharePaint painted = withProgress(&m_window, [&](const ShareProgress& progress) {
        return writeSharePdf(target, layout, bytes, name, m_vocabulary, progress, reason);
    });
    if (painted == SharePaint::Failed)
        showNotice(&m_window, failureNotice(PDF_FAILED, path, reason.toStdString()));
}

} // namespace quelltruhe

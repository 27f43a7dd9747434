#include "ui/share/ShareMenu.h"

#include "archive/CommandTexts.h"
#include "archive/OpenFileCommands.h"
#include "highlight/ShareFormats.h"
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
#include <QTabWidget>
#include <filesystem>

namespace quelltruhe {
namespace {

// Followed by CR LF and the path, as the other failures are told.
constexpr char PDF_FAILED[] = "Fehler: PDF konnte nicht geschrieben werden!";
constexpr char PRINT_FAILED[] = "Fehler: Druck konnte nicht gestartet werden!";
// After the question that the name exists and the path.
constexpr char REPLACE_QUESTION[] = "\r\nErsetzen ?";
constexpr char PAGES_IN_PROGRESS[] = "Die Seiten werden erstellt …";

// Selections separate their lines by U+2029 (and U+2028 inside a paragraph).
std::string selectionBytes(QString text) {
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text.toStdString();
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

std::string ShareMenu::selection() const {
    if (m_window.tabPanel().currentIndex() == 0) {
        const HtmlView& view = m_window.htmlView();
        return view.hasSelection() ? selectionBytes(view.selectedText()) : std::string();
    }
    const QTextCursor cursor = m_window.editor().textCursor();
    return cursor.hasSelection() ? selectionBytes(cursor.selectedText()) : std::string();
}

bool ShareMenu::readOpenFile(std::string& bytes) const {
    std::error_code error;
    if (readSourceFile(m_commands.state().currentFile, bytes, error))
        return true;
    showNotice(&m_window,
               failureNotice(READ_FAILED_NOTICE, m_commands.state().currentFile, error.message()));
    return false;
}

QString ShareMenu::openFileName() const {
    return shownName(std::filesystem::path(m_commands.state().currentFile).filename().string());
}

void ShareMenu::copy(ShareFormat format) {
    if (m_commands.state().currentFile.empty())
        return;
    std::string bytes = selection();
    if (bytes.empty() && !readOpenFile(bytes))
        return;
    const std::string name = std::filesystem::path(m_commands.state().currentFile).filename();
    auto* data = new QMimeData;
    if (format == ShareFormat::HtmlFragment) {
        // Programs that show no HTML paste the text itself.
        data->setHtml(QString::fromStdString(shareText(format, bytes, name, m_vocabulary)));
        format = ShareFormat::PlainText;
    }
    data->setText(QString::fromStdString(shareText(format, bytes, name, m_vocabulary)));
    QGuiApplication::clipboard()->setMimeData(data);
}

void ShareMenu::print() {
    std::string bytes;
    if (m_commands.state().currentFile.empty() || !readOpenFile(bytes))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(openFileName());
    QPrintDialog dialog(&printer, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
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
    if (m_commands.state().currentFile.empty() || !readOpenFile(bytes))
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
    QString reason;
    const SharePaint painted = withProgress(&m_window, [&](const ShareProgress& progress) {
        return writeSharePdf(target, bytes, name, m_vocabulary, progress, reason);
    });
    if (painted == SharePaint::Failed)
        showNotice(&m_window, failureNotice(PDF_FAILED, path, reason.toStdString()));
}

} // namespace quelltruhe

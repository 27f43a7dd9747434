/*
 * Both pick functions build a FileDialog on the stack, set its mode, run it modally and turn the
 * chosen names into file-system bytes. The constructor sets what they share, and the overridden
 * accept steps in before the dialog closes to refuse a path whose folder is missing. Cancelling
 * gives an empty result in either case.
 */
#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeView>

namespace quelltruhe {
namespace {

// "PureBasic|*.pb;*.pbi" becomes "PureBasic (*.pb *.pbi)".
QString qtFilter(const std::string& filter) {
    const QString text = QString::fromUtf8(filter);
    const qsizetype bar = text.indexOf(u'|');
    // A text without a bar has no pattern part to convert and goes to Qt unchanged.
    if (bar < 0) {
        return text;
    }
    QString patterns = text.mid(bar + 1);
    patterns.replace(u';', u' ');
    return text.left(bar) + QStringLiteral(" (") + patterns + u')';
}

class FileDialog : public QFileDialog {
  public:
    FileDialog(QWidget* owner, const std::string& title, const std::string& filter)
        : QFileDialog(owner, QString::fromUtf8(title)) {
        // Qt's own dialog is needed for more than its looks: fitColumns searches for child widgets
        // that a native dialog does not have.
        setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        setFileMode(QFileDialog::AnyFile);
        setNameFilter(qtFilter(filter));
        fitColumns();
    }

    std::vector<std::string> runForAll() {
        std::vector<std::string> paths;
        if (exec() == QDialog::Accepted) {
            for (const QString& file : selectedFiles())
                paths.push_back(QFile::encodeName(file).toStdString());
        }
        return paths;
    }

    std::string run() {
        if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) {
            return {};
        }
        return QFile::encodeName(selectedFiles().constFirst()).toStdString();
    }

    void accept() override {
        const QStringList files = selectedFiles();
        // Only the first name is checked. Returning without the base call keeps the dialog open,
        // so the user can correct the path.
        if (!files.isEmpty() && !QFileInfo(files.constFirst()).absoluteDir().exists()) {
            // Qt's own text, so that Qt's translations apply.
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                                 "correct directory name was given.")
                                     .arg(QFileInfo(files.constFirst()).absolutePath()));
            return;
        }
        QFileDialog::accept();
    }

  private:
    // Qt's fixed widths cut sizes, types and dates short ("178...tes"), the more so once they are
    // translated; each folder's columns are fitted to its texts once it is read. The widths stay
    // the user's to change: a resize mode would be kept with Qt's shared dialog settings.
    void fitColumns() {
        auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* files = findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
        // Both names are internal to Qt's dialog; if either child is not found, the columns keep
        // Qt's widths.
        if (!details || !files) {
            return;
        }
        // With `details` as the context object the connection ends with the tree view, so the
        // captured pointer is not used after it.
        connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
            for (int column = 0; column < details->header()->count(); ++column) {
                details->resizeColumnToContents(column);
            }
        });
    }
};

} // namespace

std::string pickSaveFile(QWidget* owner, const std::string& title, const std::string& folder,
                         const std::string& filter, const QString& name) {
    FileDialog dialog(owner, title, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    std::string start = folder;
    // The size test keeps the root folder "/", which would otherwise become an empty path.
    if (start.ends_with('/') && start.size() > 1) {
        start.pop_back();
    }
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(start)));
    dialog.selectFile(name);
    return dialog.run();
}

std::vector<std::string> pickOpenFiles(QWidget* owner, const std::string& title,
                                       const std::string& filter) {
    FileDialog dialog(owner, title, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Replaces the AnyFile mode set by the constructor: several names may be chosen, and they must
    // exist.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return dialog.runForAll();
}

} // namespace quelltruhe

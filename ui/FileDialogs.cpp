#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quelltruhe {
namespace {

// "PureBasic|*.pb;*.pbi" becomes "PureBasic (*.pb *.pbi)".
QString qtFilter(const std::string& filter) {
    const QString text = QString::fromUtf8(filter);
    const qsizetype bar = text.indexOf(u'|');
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
        setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        setFileMode(QFileDialog::AnyFile);
        setNameFilter(qtFilter(filter));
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
        if (!files.isEmpty() && !QFileInfo(files.constFirst()).absoluteDir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1\nFolder not found.\nPlease verify the correct path was "
                                    "given.")
                                     .arg(QFileInfo(files.constFirst()).absolutePath()));
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

std::string pickSaveFile(QWidget* owner, const std::string& title, const std::string& folder,
                         const std::string& filter) {
    FileDialog dialog(owner, title, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    std::string start = folder;
    if (start.ends_with('/') && start.size() > 1) {
        start.pop_back();
    }
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(start)));
    dialog.selectFile(QString());
    return dialog.run();
}

std::string pickOpenFile(QWidget* owner, const std::string& title, const std::string& filter) {
    FileDialog dialog(owner, title, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.run();
}

std::vector<std::string> pickOpenFiles(QWidget* owner, const std::string& title,
                                       const std::string& filter) {
    FileDialog dialog(owner, title, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return dialog.runForAll();
}

} // namespace quelltruhe

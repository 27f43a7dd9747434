#include "ui/NamePrompt.h"

#include <QFile>
#include <QInputDialog>
#include <QLineEdit>

namespace quelltruhe {

std::string askName(QWidget* owner, const std::string& title, const std::string& label,
                    const std::string& initial) {
    QInputDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("NamePrompt"));
    dialog.setWindowTitle(QString::fromUtf8(title));
    dialog.setLabelText(QString::fromUtf8(label));
    dialog.setTextValue(QFile::decodeName(QByteArray::fromStdString(initial)));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return QFile::encodeName(dialog.textValue()).toStdString();
}

} // namespace quelltruhe

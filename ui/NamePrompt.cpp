#include "ui/NamePrompt.h"

#include "ui/TextCodec.h"

#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

namespace quelltruhe {

std::string askName(QWidget* owner, const std::string& title, const std::string& label,
                    const std::string& initial) {
    QInputDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("NamePrompt"));
    dialog.setWindowTitle(QString::fromUtf8(title));
    dialog.setLabelText(QString::fromUtf8(label));
    const QString name = shownName(initial);
    dialog.setTextValue(name);
    // Typing replaces the name but keeps its extension, as file managers do. The dialog selects
    // all of the text as it shows, so this follows once it is up.
    const int end = int(name.lastIndexOf(u'.'));
    if (auto* field = dialog.findChild<QLineEdit*>(); field && end > 0)
        QTimer::singleShot(0, field, [field, end] { field->setSelection(0, end); });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // A name that is not UTF-8 is shown as Windows-1252; left as it was, it must come back as its
    // own bytes. A changed name is UTF-8, as every name the program makes.
    if (dialog.textValue() == name)
        return initial;
    return QFile::encodeName(dialog.textValue()).toStdString();
}

} // namespace quelltruhe

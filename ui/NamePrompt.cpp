#include "ui/NamePrompt.h"

#include "ui/TextCodec.h"

#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace quelltruhe {
namespace {

// A long name in the narrow field the dialog gives it scrolls, and shows neither its beginning
// nor its extension: the field is made as wide as the name, up to two thirds of the screen.
void fitWholeName(QLineEdit& field, const QString& name) {
    const QFontMetrics metrics = field.fontMetrics();
    // The frame and the field's own margins, and room for the cursor after the last character.
    const int margins = 2 * (field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2) +
                        metrics.averageCharWidth();
    const QScreen* screen = field.screen();
    const int widest = screen ? screen->availableGeometry().width() * 2 / 3 : 800;
    field.setMinimumWidth(std::min(metrics.horizontalAdvance(name) + margins, widest));
}

} // namespace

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
    if (auto* field = dialog.findChild<QLineEdit*>()) {
        if (end > 0)
            QTimer::singleShot(0, field, [field, end] { field->setSelection(0, end); });
        fitWholeName(*field, name);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // A name that is not UTF-8 is shown as Windows-1252; left as it was, it must come back as its
    // own bytes. A changed name is UTF-8, as every name the program makes.
    if (dialog.textValue() == name)
        return initial;
    return QFile::encodeName(dialog.textValue()).toStdString();
}

} // namespace quelltruhe

/*
 * Translates a key press into one of the editor's own commands by comparing the exact modifiers,
 * so Ctrl+Shift+F, for one, gives no command.
 */
#include "ui/editor/EditorKeys.h"

#include <QKeyEvent>

namespace quelltruhe {

std::optional<EditorCommand> editorCommandFor(const QKeyEvent& key) {
    // Keys of the number pad carry KeypadModifier, which says nothing about the command and would
    // make the exact comparisons below fail.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        switch (key.key()) {
        case Qt::Key_G:
            return EditorCommand::GoToLine;
        case Qt::Key_F:
            return EditorCommand::Find;
        case Qt::Key_H:
            return EditorCommand::Replace;
        case Qt::Key_Y:
            return EditorCommand::Redo;
        default:
            return std::nullopt;
        }
    }
    if (key.key() == Qt::Key_F3 && modifiers == Qt::NoModifier) {
        return EditorCommand::FindNext;
    }
    if (key.key() == Qt::Key_F3 && modifiers == Qt::ShiftModifier) {
        return EditorCommand::FindPrevious;
    }
    return std::nullopt;
}

} // namespace quelltruhe

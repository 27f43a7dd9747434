#pragma once
// The keys the editor keeps for its own commands, whether the text or its find bar has the
// focus. Ctrl+X and Ctrl+A are not among them: they are the window's.

#include <optional>

class QKeyEvent;

namespace quelltruhe {

// Redo is Ctrl+Y as well as Qt's Ctrl+Shift+Z, the key Windows users have in their fingers.
enum class EditorCommand { GoToLine, Find, Replace, FindNext, FindPrevious, Redo };

std::optional<EditorCommand> editorCommandFor(const QKeyEvent& key);

} // namespace quelltruhe

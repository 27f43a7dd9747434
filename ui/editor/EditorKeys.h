#pragma once
// The keys the editor keeps for its own commands, whether the text or its find bar has the
// focus. Ctrl+X and Ctrl+A are not among them: they are the window's.

#include <optional>

class QKeyEvent;

namespace quelltruhe {

enum class EditorCommand { GoToLine, Find, Replace, FindNext, FindPrevious };

std::optional<EditorCommand> editorCommandFor(const QKeyEvent& key);

} // namespace quelltruhe

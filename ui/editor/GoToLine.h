#pragma once
// Moving the editor's cursor to a line by its number.

class QPlainTextEdit;

namespace quelltruhe {

// Puts the cursor at the start of line `line` (counted from 1, clamped to the text's lines) and
// scrolls it into view.
void goToLine(QPlainTextEdit& editor, int line);

// Asks for the line in a dialog "Go to Line", then goes there; a cancel leaves the cursor.
void askAndGoToLine(QPlainTextEdit& editor);

} // namespace quelltruhe

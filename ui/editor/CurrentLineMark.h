#pragma once
// The background that marks the line of the editor's cursor.

class QPlainTextEdit;

namespace quelltruhe {

// Marks the cursor's line from now on, following the cursor.
void markCurrentLine(QPlainTextEdit& editor);

} // namespace quelltruhe

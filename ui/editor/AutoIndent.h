#pragma once
// A line break that keeps the indentation of the line it breaks.

class QTextCursor;

namespace quelltruhe {

// Replaces the selection by a line break followed by the tabs and spaces that begin the
// cursor's line up to the cursor, as one step of the undo history.
void insertIndentedLineBreak(QTextCursor& cursor);

} // namespace quelltruhe

#pragma once
// A cursor that does not blink while it stands on a very long line. Qt draws the cursor's whole
// line for every blink; for a line of some MB that takes a core's whole time while the window
// waits, and the line is drawn anew for every key anyway.

class QPlainTextEdit;

namespace quelltruhe {

// From now on, while `editor` has the focus, following its cursor. Blinking is the system's
// setting for all fields, so it comes back whenever the focus leaves the editor.
void keepCursorSteadyOnLongLines(QPlainTextEdit& editor);

} // namespace quelltruhe

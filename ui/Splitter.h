#pragma once
// The hand-made splitter: the gap between the file list and the tab panel (`splitterGap` in
// Geometry.h). Cursor positions are x coordinates in the inner area below the menu bar, -1 when
// the cursor is outside it.

namespace quelltruhe {

struct SplitterState {
    // Width added to the file list; unbounded, negative included.
    int splitOffset = 0;
    bool dragging = false;
};

// The cursor is strictly inside the gap: a press there starts a drag.
bool onSplitterGap(const SplitterState& state, int cursorX);

// A left-button press: starts a drag when the cursor is on the gap.
void splitterPress(SplitterState& state, int cursorX);

// A timer tick: while dragging, the gap follows the cursor. True when the window needs a relayout.
bool splitterTick(SplitterState& state, int cursorX);

// A left-button release: ends any drag. True when the window needs a relayout.
bool splitterRelease(SplitterState& state);

} // namespace quelltruhe

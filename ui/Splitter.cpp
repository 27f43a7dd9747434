/*
 * Keeps a drag in the caller's SplitterState: a press on the gap sets the flag, ticks then move
 * the offset, and a release clears the flag.
 */
#include "ui/Splitter.h"

#include "ui/Geometry.h"

namespace quelltruhe {

bool onSplitterGap(const SplitterState& state, int cursorX) {
    const SplitterGap gap = splitterGap(state.splitOffset);
    return gap.listEdge < cursorX && cursorX < gap.panelEdge;
}

void splitterPress(SplitterState& state, int cursorX) {
    if (onSplitterGap(state, cursorX)) {
        state.dragging = true;
    }
}

bool splitterTick(SplitterState& state, int cursorX) {
    if (!state.dragging) {
        return false;
    }
    // The list becomes as wide as the cursor's x.
    state.splitOffset = cursorX - LIST_START_WIDTH;
    // True even when the cursor has not moved since the last tick; -1, for outside, is taken like
    // any other x.
    return true;
}

bool splitterRelease(SplitterState& state) {
    const bool wasDragging = state.dragging;
    state.dragging = false;
    return wasDragging;
}

} // namespace quelltruhe

#include "ui/Splitter.h"

namespace quelltruhe {

void splitterPress(SplitterState& state, int cursorX) {
    if (state.splitOffset + 155 < cursorX && cursorX < state.splitOffset + 160) {
        state.dragging = true;
    }
}

bool splitterTick(SplitterState& state, int cursorX) {
    if (!state.dragging) {
        return false;
    }
    state.splitOffset = cursorX - 150;
    return true;
}

bool splitterRelease(SplitterState& state) {
    const bool wasDragging = state.dragging;
    state.dragging = false;
    return wasDragging;
}

} // namespace quelltruhe

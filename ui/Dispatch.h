#pragma once
// The dispatch table: what one program event does. A plain function so that tests can feed it.

#include "ui/ProgramEvent.h"

namespace quelltruhe {

class EventQueue;
class OpenFileCommands;

// What dispatch asks of the window besides the open-file commands.
class LayoutActions {
  public:
    virtual ~LayoutActions() = default;
    virtual void relayout() = 0;
    virtual void splitterPress() = 0;
    virtual void splitterTick() = 0;
    virtual void splitterRelease() = 0;
    // Opens the archive search's chosen result through `commands`; a window without the search
    // has none.
    virtual void openChosenSearchResult(OpenFileCommands& /*commands*/) {}
    // Shows the open file anew through `commands`, should another program have changed it.
    virtual void showChangedOpenFile(OpenFileCommands& commands);
};

enum class LoopStep { Continue, Leave };

// Runs the commands that `event` stands for. Leave after a close request or Quit whose save offer
// let the program go on.
LoopStep dispatch(const ProgramEvent& event, OpenFileCommands& commands, LayoutActions& layout);

// Whether the user has chosen something in the file list that the loop has not dispatched yet:
// `event`, about to be dispatched, or one still waiting in `queue`. The choice is made by then, so
// the delayed selection must not override it, though its tick comes first.
bool userChoiceInListWaits(const ProgramEvent& event, const EventQueue& queue);

} // namespace quelltruhe

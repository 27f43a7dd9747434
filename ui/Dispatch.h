#pragma once
// The dispatch table: what one program event does. A plain function so that tests can feed it.

#include "ui/ProgramEvent.h"

namespace quelltruhe {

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
};

enum class LoopStep { Continue, Leave };

// Runs the commands that `event` stands for. Leave after a close request or Quit whose save offer
// let the program go on.
LoopStep dispatch(const ProgramEvent& event, OpenFileCommands& commands, LayoutActions& layout);

} // namespace quelltruhe

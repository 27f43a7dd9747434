#include "ui/EventLoop.h"

#include "archive/OpenFileCommands.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"
#include "ui/filelist/FileList.h"

namespace quelltruhe {

LoopStep runIteration(EventQueue& queue, OpenFileCommands& commands, MainWindow& window) {
    const ProgramEvent event = queue.wait(LOOP_TICK);
    // Message boxes and dialogs run Qt's event processing inside a command; a re-read of the
    // list then would pull the rows from under the command.
    window.fileList().holdRefresh(true);
    if (userChoiceInListWaits(event, queue)) {
        commands.dropDelayedSelection();
    }
    // The text has changed already when the event of its change still waits behind this one:
    // this command must see the change, or it would replace or drop the text just typed as
    // unchanged (showing another program's change of the file, opening another file).
    if (queue.holds(ProgramEvent::Kind::EditorChanged)) {
        commands.onEditorChanged();
    }
    commands.tickSelectCountdown();
    const LoopStep step = dispatch(event, commands, window);
    window.showModified(commands.state().modified);
    window.fileList().holdRefresh(false);
    return step;
}

void runEventLoop(EventQueue& queue, OpenFileCommands& commands, MainWindow& window) {
    while (runIteration(queue, commands, window) == LoopStep::Continue) {
    }
}

} // namespace quelltruhe

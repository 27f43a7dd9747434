/*
 * Turns one program event at a time into calls on the open file's commands or on the window's
 * layout. dispatch chooses by the event's kind and passes menu and shortcut events on to
 * runCommand, which chooses by command. Both answer Continue unless a save offer lets the program
 * end. Nothing is remembered between calls, and userChoiceInListWaits only reads the event and the
 * queue.
 */
#include "ui/Dispatch.h"

#include "archive/FormatDate.h"
#include "archive/OpenFileCommands.h"
#include "archive/OrganiseCommands.h"
#include "archive/Storage.h"
#include "ui/EventQueue.h"

namespace quelltruhe {
namespace {

LoopStep runCommand(Command command, OpenFileCommands& commands) {
    switch (command) {
    case Command::New:
        commands.newFile();
        break;
    case Command::Load:
        commands.importFile();
        break;
    case Command::Delete:
        // Built for this one call around the same open-file commands, so it works on the file that
        // is open now.
        OrganiseCommands(commands).deleteSelected();
        break;
    case Command::Backup:
        commands.backUpArchive(currentMoment());
        break;
    case Command::Quit:
        // A false from offerSave() keeps the loop running, just as for a close request in
        // dispatch.
        return commands.offerSave() ? LoopStep::Leave : LoopStep::Continue;
    case Command::Rename:
        OrganiseCommands(commands).renameSelected();
        break;
    case Command::NewFolder:
        OrganiseCommands(commands).newFolder();
        break;
    case Command::CutInEditor:
        commands.cutInEditor();
        break;
    case Command::SelectAllInEditor:
        commands.selectAllInEditor();
        break;
    }
    return LoopStep::Continue;
}

} // namespace

// Used by a window that does not override it. The body stands here because the header only
// forward-declares OpenFileCommands.
void LayoutActions::showChangedOpenFile(OpenFileCommands& commands) {
    commands.onOpenFileChanged();
}

LoopStep dispatch(const ProgramEvent& event, OpenFileCommands& commands, LayoutActions& layout) {
    using Kind = ProgramEvent::Kind;
    switch (event.kind) {
    case Kind::CloseRequest:
        return commands.offerSave() ? LoopStep::Leave : LoopStep::Continue;
    case Kind::MenuOrShortcut:
        return runCommand(event.command, commands);
    case Kind::EditorChanged:
        commands.onEditorChanged();
        break;
    case Kind::SaveClicked:
        commands.saveCurrentFile();
        break;
    case Kind::ListClicked:
        commands.onListClick();
        break;
    case Kind::ListChanged:
        commands.onListChange();
        break;
    case Kind::LeftButtonPressed:
        layout.splitterPress();
        break;
    case Kind::LeftButtonReleased:
        layout.splitterRelease();
        break;
    case Kind::Resized:
        layout.relayout();
        break;
    case Kind::Timer:
        layout.splitterTick();
        break;
    case Kind::ListRowsDropped:
        OrganiseCommands(commands).moveIntoRow(event.names, event.target);
        break;
    case Kind::FilesDropped:
        OrganiseCommands(commands).importDropped(event.names);
        break;
    case Kind::OpenFileChanged:
        layout.showChangedOpenFile(commands);
        break;
    case Kind::SearchResultChosen:
        layout.openChosenSearchResult(commands);
        break;
    case Kind::Idle:
        break;
    }
    return LoopStep::Continue;
}

bool userChoiceInListWaits(const ProgramEvent& event, const EventQueue& queue) {
    using Kind = ProgramEvent::Kind;
    // Either kind is enough, in the event or in the queue: for a Timer event with a ListChanged
    // still queued, the first pass finds nothing and the second returns true.
    for (const Kind kind : {Kind::ListClicked, Kind::ListChanged}) {
        if (event.kind == kind || queue.holds(kind)) {
            return true;
        }
    }
    return false;
}

} // namespace quelltruhe

#pragma once
// What the event loop dispatches: one event per iteration. Qt's signals and input only queue
// these; the loop decides what happens.

#include <string>
#include <vector>

namespace quelltruhe {

// Menu items and shortcuts.
enum class Command {
    New = 1,
    Load = 2,
    Delete = 3,
    Backup = 4,
    Quit = 5,
    Rename = 6,
    NewFolder = 7,
    CutInEditor = 10,
    SelectAllInEditor = 11,
};

struct ProgramEvent {
    enum class Kind {
        // The wait timed out.
        Idle,
        // The close box, the window menu or the window manager asked to close the window.
        CloseRequest,
        // A menu item or shortcut; see `command`.
        MenuOrShortcut,
        EditorChanged,
        SaveClicked,
        ListClicked,
        ListChanged,
        LeftButtonPressed,
        LeftButtonReleased,
        Resized,
        Timer,
        // Rows of the list dropped on the row `target`; `names` are their names.
        ListRowsDropped,
        // Files from another program dropped on the list; `names` are their full paths.
        FilesDropped,
        // The open file changed on disk (the program's own writes included).
        OpenFileChanged,
        // The user chose a result of the archive search to open.
        SearchResultChosen,
    };

    Kind kind = Kind::Idle;
    Command command = Command::New;
    std::vector<std::string> names{};
    std::string target{};

    bool operator==(const ProgramEvent&) const = default;
};

inline ProgramEvent commandEvent(Command command) {
    return {ProgramEvent::Kind::MenuOrShortcut, command};
}

} // namespace quelltruhe

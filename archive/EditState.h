#pragma once

#include "archive/FileStamp.h"

#include <optional>
#include <string>

namespace quelltruhe {

// The file open in the editor.
struct EditState {
    // Path as formed when the file was opened, created or imported; "" when none is open.
    std::string currentFile;
    // The editor holds changes not written to currentFile.
    bool modified = false;
    // 0 idle; 1 to 10 counting towards selecting the open file in the list at 10.
    int selectCountdown = 0;
    // currentFile as it was when the editor text last matched it (opened or written by the
    // program); any other stamp is another program's change.
    std::optional<FileStamp> diskStamp;
};

} // namespace quelltruhe

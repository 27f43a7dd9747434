#pragma once

namespace quelltruhe {

// The process: the platform, the vocabulary, the window, the event loop. Returns the exit code,
// which is always 0; a window that cannot be opened is reported in a notice first. The one
// argument of the program's own is HOME_ARGUMENT (ArchiveHome.h), which the .desktop entry
// passes; Qt takes its own arguments, any other is ignored.
int startUp(int argc, char** argv);

} // namespace quelltruhe

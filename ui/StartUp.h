#pragma once

namespace quelltruhe {

// The process: the platform, the vocabulary, the window, the event loop. Returns the exit code,
// which is always 0; a window that cannot be opened is reported in a notice first.
int startUp(int argc, char** argv);

} // namespace quelltruhe

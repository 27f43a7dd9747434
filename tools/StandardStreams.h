#pragma once
// A program started with standard input, output or error closed would hand their numbers to the
// next files it opens, and what it writes to standard output would land in one of them. Each
// closed one is opened on /dev/null instead; that standard output was closed is kept, so that
// writing to it fails as it would have.

namespace quelltruhe {

struct StandardStreams {
    bool outputClosed = false;
};

// Call first in main, before anything is opened.
StandardStreams occupyClosedStandardStreams();

} // namespace quelltruhe

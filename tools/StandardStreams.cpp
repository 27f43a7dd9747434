#include "tools/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quelltruhe {

StandardStreams occupyClosedStandardStreams() {
    StandardStreams streams;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        streams.outputClosed = streams.outputClosed || fd == STDOUT_FILENO;
        // The lowest free number is `fd` itself, as the ones below it are open by now; should
        // /dev/null be missing, nothing better can be done.
        (void)::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
    return streams;
}

} // namespace quelltruhe

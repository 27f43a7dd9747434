/*
 * Runs a piece of test code in a forked child that has given up root and brings its text answer
 * back over a pipe. The parent reads the pipe to its end before it waits for the child, so an
 * answer larger than the pipe's buffer cannot block both.
 */
#include "tests/support/AsNormalUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelltruhe {
namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        // A pipe may take only part of the text, so the loop goes on from what was accepted.
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

} // namespace

bool dropToNormalUser() {
    // The order matters: clearing the groups and changing the group id need root, so setuid comes
    // last.
    return ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(NORMAL_USER_ID) == 0 &&
                                ::setuid(NORMAL_USER_ID) == 0);
}

std::string runAsNormalUser(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "child failed: no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "child failed: no fork";
    if (child == 0) {
        ::close(pipeEnds[0]);
        writeAll(pipeEnds[1], dropToNormalUser() ? body() : "child failed: still privileged");
        // No exit handlers: they belong to the test's own process.
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // Reading ends only when no write end is open, hence the parent closes its own first.
    std::string text = readAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + text;
    return text;
}

} // namespace quelltruhe

#include "tests/support/ToolRun.h"

#include "tests/support/AsNormalUser.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelltruhe {

ToolRun runTool(const std::string& program, std::vector<std::string> arguments,
                const std::filesystem::path& folder, RunAs as) {
    // Files rather than pipes: a tool that writes much to both would fill a pipe and wait.
    const TempFolder output;
    const std::filesystem::path out = output.path() / "out", err = output.path() / "err";
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Opened by the caller: a normal user may not pass the folders the build lies in (a clone in
    // a folder of mode 700, as mktemp -d makes them).
    const int programFd = ::open(program.c_str(), O_PATH | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0 || (as == RunAs::NormalUser && !dropToNormalUser()))
            ::_exit(99);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::fexecve(programFd, argv.data(), environ);
        ::_exit(98);
    }
    ::close(programFd);
    ::close(outFd);
    ::close(errFd);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

} // namespace quelltruhe

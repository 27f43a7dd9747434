#pragma once
// Runs one of the command-line programs as a process, as a user would from a shell.

#include <filesystem>
#include <string>
#include <vector>

namespace quelltruhe {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

enum class RunAs { Caller, NormalUser };

// Runs `program` with `arguments` in `folder` and gives its exit status (-1 when it did not
// exit) and what it wrote to standard output and standard error. As RunAs::NormalUser it runs
// as NORMAL_USER_ID when the tests run as root, who would read every file.
ToolRun runTool(const std::string& program, std::vector<std::string> arguments,
                const std::filesystem::path& folder, RunAs as = RunAs::Caller);

} // namespace quelltruhe

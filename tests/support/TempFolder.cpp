/*
 * Makes a uniquely named folder for a test and removes it with its contents when the object dies,
 * and reads and writes whole files as raw bytes. If the constructor entered the folder, the
 * destructor goes back to the former working folder before it removes anything.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace quelltruhe {

TempFolder::TempFolder(Enter enter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quelltruhe-test-XXXXXX");
    // mkdtemp replaces the X characters in place, so the string must be writable and afterwards
    // holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
    if (enter == Enter::Yes) {
        m_previousWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
}

TempFolder::~TempFolder() {
    if (!m_previousWorkingFolder.empty())
        std::filesystem::current_path(m_previousWorkingFolder);
    std::error_code ignored;
    // A test may leave a folder without permissions, which would stop the removal for a user.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             m_path, std::filesystem::directory_options::skip_permission_denied, ignored)) {
        // The mode is opened before the loop's next step descends into the folder. Links are left
        // out because chmod follows them and would change a folder outside this one.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            ::chmod(entry.path().c_str(), 0700);
    }
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = m_path / name;
    writeFile(file, bytes);
    return file.string();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace quelltruhe

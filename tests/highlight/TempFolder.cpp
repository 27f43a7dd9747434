/*
 * Gives a test a folder of its own under the system's temporary folder, on request also as the
 * working folder, and removes it with its content when the object goes.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quelltruhe {

TempFolder::TempFolder(Enter enter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quelltruhe-test-XXXXXX");
    // Overwrites the six X in place, hence the writable buffer.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
    if (enter == Enter::Yes) {
        m_previousWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
}

TempFolder::~TempFolder() {
    // Empty unless the folder was entered.
    if (!m_previousWorkingFolder.empty())
        std::filesystem::current_path(m_previousWorkingFolder);
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = m_path / name;
    // The unnamed stream closes at the semicolon, so the bytes are written before the path is
    // returned.
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace quelltruhe

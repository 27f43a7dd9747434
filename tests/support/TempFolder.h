#pragma once
// A fresh folder per test, removed afterwards; optionally the working folder while it lives.

#include <filesystem>
#include <string>
#include <string_view>

namespace quelltruhe {

class TempFolder {
  public:
    enum class Enter { No, Yes };

    explicit TempFolder(Enter enter = Enter::No);
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return m_path; }

    // Writes `bytes` to the file `name` in the folder and returns its path.
    std::string write(const std::string& name, std::string_view bytes) const;

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_previousWorkingFolder;
};

// Writes `bytes` to `path`, creating its folders.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// The bytes of the file, or "<missing>" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace quelltruhe

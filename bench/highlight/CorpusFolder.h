#pragma once
// The page builder benchmarks' sources, written once per run to a temporary folder that goes when
// the run ends: one large generated source with comments, the same bytes without comments as
// lines and as one line, and an archive as long-time users have it (many files of a few KB,
// some much larger, about 8 MB in all, beside the sample archive's files).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quelltruhe {

class CorpusFolder {
  public:
    CorpusFolder(const CorpusFolder&) = delete;
    CorpusFolder& operator=(const CorpusFolder&) = delete;
    ~CorpusFolder();

    // Made on first use, which comes before a benchmark's clock starts: writing the files takes
    // longer than a round, and a short run's first round would count it.
    static const CorpusFolder& instance();

    const std::string& withCommentsFile() const { return m_withCommentsFile; }
    const std::string& linesFile() const { return m_linesFile; }
    const std::string& oneLineFile() const { return m_oneLineFile; }
    const std::vector<std::string>& archive() const { return m_archive; }
    std::int64_t archiveBytes() const;
    const std::string& lines() const { return m_lines; }
    const std::string& oneLine() const { return m_oneLine; }

  private:
    CorpusFolder();
    std::string write(const std::string& name, const std::string& bytes) const;
    void writeArchive();

    std::filesystem::path m_folder;
    std::string m_lines;
    std::string m_oneLine;
    std::string m_withCommentsFile;
    std::string m_linesFile;
    std::string m_oneLineFile;
    std::vector<std::string> m_archive;
};

} // namespace quelltruhe

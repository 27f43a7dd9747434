/*
 * Fills a fresh temporary folder with generated sources and hands out their paths and, for two of
 * them, the text itself. The constructor makes the folder first, since write() joins each name
 * onto m_folder, and adds the archive last. instance() keeps the one object in a static, so the
 * destructor deletes the folder at normal program exit.
 */
#include "CorpusFolder.h"

#include "PureBasicCorpus.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

namespace quelltruhe {

namespace {

constexpr std::size_t corpusBytes = 8 * 1024 * 1024;
constexpr unsigned corpusSeed = 1230;
constexpr int archiveFiles = 979;
constexpr double medianFileBytes = 4000;

} // namespace

CorpusFolder::CorpusFolder() {
    // mkdtemp replaces the X's in place, so the pattern is a writable string and is copied to
    // m_folder only afterwards.
    std::string pattern = std::filesystem::temp_directory_path() / "quelltruhe-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    m_folder = pattern;
    m_withCommentsFile =
        write("corpus.pb", generatePureBasicSource(corpusBytes, Comments::With, corpusSeed));
    // Without comments, so that one long line is not one long comment; its line ends become two
    // spaces, which keeps the bytes and the words the same.
    m_lines = generatePureBasicSource(corpusBytes, Comments::Without, corpusSeed);
    m_oneLine = m_lines;
    // Two bytes replace two, so nothing behind them moves and the search goes on from the same
    // place.
    for (std::size_t at = m_oneLine.find("\r\n"); at != std::string::npos;
         at = m_oneLine.find("\r\n", at))
        m_oneLine.replace(at, 2, "  ");
    m_linesFile = write("lines.pb", m_lines);
    m_oneLineFile = write("one-line.pb", m_oneLine);
    writeArchive();
}

CorpusFolder::~CorpusFolder() {
    std::filesystem::remove_all(m_folder);
}

const CorpusFolder& CorpusFolder::instance() {
    static const CorpusFolder corpus;
    return corpus;
}

std::int64_t CorpusFolder::archiveBytes() const {
    std::int64_t bytes = 0;
    for (const std::string& path : m_archive)
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
    return bytes;
}

std::string CorpusFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string path = m_folder / name;
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void CorpusFolder::writeArchive() {
    std::mt19937 random(corpusSeed);
    // The median of a log-normal is e to its first parameter, so log(4000) puts half the drawn
    // sizes below 4,000 bytes.
    std::lognormal_distribution<double> fileBytes(std::log(medianFileBytes), 1.2);
    for (int i = 0; i < archiveFiles; ++i) {
        const auto bytes = static_cast<std::size_t>(fileBytes(random));
        m_archive.push_back(write(
            "archive-" + std::to_string(i) + ".pb",
            generatePureBasicSource(bytes, Comments::With, corpusSeed + static_cast<unsigned>(i))));
    }
    // Only the paths of these files join m_archive, so the destructor's remove_all leaves them
    // alone.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(QUELLTRUHE_DEMO_DIR "/Archiv"))
        if (entry.is_regular_file())
            m_archive.push_back(entry.path());
}

} // namespace quelltruhe

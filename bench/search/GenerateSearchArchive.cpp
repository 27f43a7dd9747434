// Writes the search benchmark's archive: FOLDER/Archiv/ with 100 sub-folders of 100 generated
// sources of about 8 KB each (80 MB; the generator ends a file after the procedure that passes
// 6,400 bytes), a quarter of them Windows-1252, a quarter UTF-8 with a byte-order mark, the rest
// plain UTF-8.

#include "PureBasicCorpus.h"
#include "search/SourceText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int folders = 100;
constexpr int filesPerFolder = 100;
constexpr std::size_t fileBytes = 6400;

// The generated text is UTF-8 whose only non-ASCII characters are Latin-1 ones.
std::string toWindows1252(const std::string& utf8) {
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const quelltruhe::DecodedCharacter c =
            quelltruhe::decodeAt(utf8, at, quelltruhe::SourceEncoding::Utf8);
        bytes += static_cast<char>(c.character);
        at += c.length;
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: GenerateSearchArchive FOLDER\n", stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path archive = fs::path(argv[1]) / "Archiv";
    unsigned seed = 1;
    for (int f = 0; f < folders; ++f) {
        const fs::path folder = archive / ("Teil " + std::to_string(f));
        fs::create_directories(folder);
        for (int i = 0; i < filesPerFolder; ++i, ++seed) {
            std::string text =
                quelltruhe::generatePureBasicSource(fileBytes, quelltruhe::Comments::With, seed);
            if (seed % 4 == 0)
                text = toWindows1252(text);
            else if (seed % 4 == 1)
                text = "\xEF\xBB\xBF" + text;
            std::ofstream(folder / ("Quelle" + std::to_string(i) + (i % 5 ? ".pb" : ".pbi")),
                          std::ios::binary)
                << text;
        }
    }
    return 0;
}

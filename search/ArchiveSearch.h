#pragma once
// Searching the archive's files with all cores, reporting the matches in order as they come.

#include "search/SearchQuery.h"

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quelltruhe {

struct SearchMatch {
    std::string path; // as listed, e.g. "Archiv/Werkzeuge/Dateiliste.pb"
    int line = 0;     // 1-based; 0 for a match in the file's name
    int column = 0;   // 1-based, in characters of the line (or of the name)
    int length = 0;   // in characters
    std::string text; // the line in UTF-8 without its line end; for a name match the name

    bool operator==(const SearchMatch&) const = default;
};

struct UnreadableFile {
    std::string path;
    std::error_code error;
};

struct SearchSummary {
    bool cancelled = false;
    std::vector<UnreadableFile> unreadable;
};

// Receives the next matches: path order (byte order), then line, then column.
using SearchSink = std::function<void(std::vector<SearchMatch>&& matches)>;

// The matches in one file's bytes (a name match when the query is for names only).
std::vector<SearchMatch> matchesInFile(const std::string& path, std::string_view bytes,
                                       const CompiledQuery& query, MatchScratch& scratch);

// Searches `files` on `threads` threads (0: one per core) and calls `deliver` on the calling
// thread whenever the next files in order are done. Stops soon after `stop` is requested; the
// summary then says it was cancelled. `query` must be valid.
SearchSummary searchFiles(const CompiledQuery& query, const std::vector<std::string>& files,
                          const SearchSink& deliver, std::stop_token stop = {},
                          unsigned threads = 0);

} // namespace quelltruhe

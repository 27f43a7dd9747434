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
    int line = 0;   // 1-based; 0 for a match in the file's name
    int column = 0; // 1-based, in characters of the line (or of the name)
    int length = 0; // in characters
    // Where the line's text (UTF-8, without its line end; for a name match the name) lies in
    // FileMatches::texts.
    std::size_t textBegin = 0;
    std::size_t textSize = 0;
};

// The matches of one file, with the texts of their lines gathered in one string: a file's
// matches cost two allocations, not two per match.
struct FileMatches {
    // As listed, e.g. "Archiv/Werkzeuge/Dateiliste.pb"; valid while the search delivers it.
    std::string_view path;
    std::vector<SearchMatch> matches;
    std::string texts; // a line with several matches is in it once
    // What the caller's preparation made of the matches on the searching thread (SearchOptions).
    std::string prepared;

    std::string_view textOf(const SearchMatch& match) const {
        return std::string_view(texts).substr(match.textBegin, match.textSize);
    }
};

// A file, or a folder below the archive, that could not be read.
struct UnreadableFile {
    std::string path;
    std::error_code error;
};

struct SearchSummary {
    bool cancelled = false;
    std::error_code archiveError; // the archive folder could not be read
    std::vector<UnreadableFile> unreadable;
};

// Receives the next files with matches: path order (byte order), in each file by line, then
// column. The files' buffers are used again once it returns.
using SearchSink = std::function<void(const std::vector<FileMatches>& files)>;

// A file is read and searched in pieces of about this many bytes, cut at line starts, and a stop
// request is looked at between them: stopping a search does not wait for a large file's end.
// A line longer than this is searched whole.
inline constexpr std::size_t SEARCH_PIECE_SIZE = std::size_t{1} << 20;

// Puts the matches in one file's bytes (a name match when the query is for names only) into
// `file`, which is empty but may have room from earlier use: the first `limit` of them. Once
// `stop` is requested, it ends after the piece it is in, with the matches found so far.
void collectMatches(std::string_view path, std::string_view bytes, const CompiledQuery& query,
                    MatchScratch& scratch, FileMatches& file, std::stop_token stop = {},
                    std::size_t limit = noMatchLimit);

// A searching thread goes at most this many files ahead of the files delivered, so that a
// receiver slower than the search (output into a pipe read slowly) holds it back, rather than
// the results of the files after it piling up in memory.
inline constexpr std::size_t SEARCH_FILES_AHEAD_PER_THREAD = 32;

// Runs on a searching thread for each file with matches before it goes into the order, so that
// work on the matches (such as formatting them) is shared by all cores.
using PrepareMatches = std::function<void(FileMatches& file)>;

struct SearchOptions {
    std::stop_token stop;
    unsigned threads = 0; // 0: one per core
    PrepareMatches prepare;
    // A file gives at most this many matches: a caller that shows only so many need not wait for
    // the millions a long line may hold.
    std::size_t matchLimit = noMatchLimit;
};

// Searches `files` and calls `deliver` on the calling thread whenever the next files in order
// are done. Stops soon after `options.stop` is requested; the summary then says it was
// cancelled. `query` must be valid.
[[nodiscard]] SearchSummary searchFiles(const CompiledQuery& query,
                                        const std::vector<std::string>& files,
                                        const SearchSink& deliver,
                                        const SearchOptions& options = {});

// Searches the files that walkArchiveFiles lists for `location` (such as ARCHIVE_PATTERN) while
// it lists them, and delivers as searchFiles does.
[[nodiscard]] SearchSummary searchArchive(const CompiledQuery& query, std::string_view location,
                                          const SearchSink& deliver,
                                          const SearchOptions& options = {});

} // namespace quelltruhe

/*
 * Builds the index page of a rendered tree in two passes. The planned folders and written pages
 * are first sorted into a tree of Folder nodes, created as their paths are met; the tree is then
 * turned into nested lists by recursion and wrapped by webDocument. Links are percent-encoded when
 * a page enters the tree, names are escaped when the list is made.
 */
#include "tools/SiteIndex.h"

#include "highlight/HtmlEscape.h"
#include "highlight/ShareFormats.h"
#include "highlight/SourceDecoding.h"

#include <algorithm>
#include <map>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;

struct Folder {
    std::map<std::string, Folder> folders;
    // File name of the source, then the link to its page.
    std::vector<std::pair<std::string, std::string>> pages;
};

// Missing folders on the way are created by operator[], and an empty path gives the root itself.
Folder& folderAt(Folder& root, const fs::path& relative) {
    Folder* folder = &root;
    for (const fs::path& part : relative)
        folder = &folder->folders[part.string()];
    return *folder;
}

void appendList(std::string& html, const Folder& folder) {
    if (folder.folders.empty() && folder.pages.empty())
        return;
    html += "<ul>\n";
    for (const auto& [name, below] : folder.folders) {
        html += "<li class=\"folder\">" + escapeHtml(sourceTextAsUtf8(name)) + "/\n";
        appendList(html, below);
        html += "</li>\n";
    }
    // The link needs no escaping, as relativeUrl leaves only letters, digits and "-._~/%" in it.
    for (const auto& [name, link] : folder.pages)
        html +=
            "<li><a href=\"" + link + "\">" + escapeHtml(sourceTextAsUtf8(name)) + "</a></li>\n";
    html += "</ul>\n";
}

bool isUrlSafe(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::string relativeUrl(const fs::path& path) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string url;
    for (const char c : path.generic_string()) {
        // A plain char may be negative, which would spoil the index into `hex`; as unsigned, byte
        // 0xE4 gives "%E4".
        const auto byte = static_cast<unsigned char>(c);
        if (isUrlSafe(byte)) {
            url += c;
        } else {
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 0xF];
        }
    }
    return url;
}

std::string siteIndexPage(std::string_view title, const std::vector<fs::path>& folders,
                          const std::vector<PlannedOutput>& written) {
    Folder root;
    // Entered first so that a folder without any written page is listed too.
    for (const fs::path& folder : folders)
        folderAt(root, folder);
    for (const PlannedOutput& output : written) {
        const std::string sourceName = fs::path(output.source).filename().string();
        folderAt(root, output.target.parent_path())
            .pages.emplace_back(sourceName, relativeUrl(output.target));
    }
    std::string list;
    appendList(list, root);
    return webDocument(sourceTextAsUtf8(title), list);
}

} // namespace quelltruhe

#include "tools/SiteTree.h"

#include "highlight/Text.h"

#include <algorithm>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;

bool isArchiveSource(const fs::path& path) {
    const std::string extension = lowerText(path.extension().string());
    return extension == ".pb" || extension == ".pbi";
}

bool isHidden(const fs::path& path) {
    return path.filename().string().starts_with('.');
}

class TreeWalk {
  public:
    TreeWalk(SitePlan& plan, const std::string& extension) : m_plan(plan), m_extension(extension) {}

    void walk(const fs::path& folder, const fs::path& relative) {
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            entries.push_back(*it);
        if (error) {
            m_plan.problems.emplace_back(folder.string(), error.message());
            return;
        }
        std::sort(entries.begin(), entries.end());
        for (const fs::directory_entry& entry : entries) {
            if (isHidden(entry.path()))
                continue;
            const fs::path below = relative / entry.path().filename();
            std::error_code ignored; // an entry that vanished or cannot be examined is no folder
            // A link to a folder may lead back up the tree; the folder it names is walked there.
            if (entry.is_symlink(ignored) && entry.is_directory(ignored))
                continue;
            if (entry.is_directory(ignored)) {
                m_plan.folders.push_back(below);
                walk(entry.path(), below);
            } else if (isArchiveSource(entry.path())) {
                m_plan.outputs.push_back({entry.path().string(), withExtension(below)});
            }
        }
    }

    fs::path withExtension(const fs::path& path) const {
        return path.parent_path() / (path.filename().string() + m_extension);
    }

  private:
    SitePlan& m_plan;
    const std::string& m_extension;
};

} // namespace

SitePlan planSite(const std::vector<std::string>& arguments, const std::string& extension) {
    SitePlan plan;
    TreeWalk tree(plan, extension);
    for (const std::string& argument : arguments) {
        std::error_code ignored; // what is no folder is read as a file, which says what is wrong
        if (fs::is_directory(argument, ignored))
            tree.walk(argument, {});
        else
            plan.outputs.push_back({argument, tree.withExtension(fs::path(argument).filename())});
    }
    return plan;
}

} // namespace quelltruhe

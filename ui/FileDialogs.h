#pragma once
// The modal open and save dialogs: Qt's own (not the desktop's), one filter entry made from a
// "Label|pattern;pattern" text, no overwrite prompt, no check that a file exists, no default
// extension; the folder of a typed path must exist. Paths are bytes as the file system has them.
// The working folder stays as it is.

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace quelltruhe {

// Starts in `folder` (its trailing "/" dropped) with `name` (UTF-8) or an empty name. The chosen
// full path, or "" when cancelled.
std::string pickSaveFile(QWidget* owner, const std::string& title, const std::string& folder,
                         const std::string& filter, const QString& name = {});

// Starts in the working folder. The chosen full paths of one or more existing files; none when
// cancelled.
std::vector<std::string> pickOpenFiles(QWidget* owner, const std::string& title,
                                       const std::string& filter);

} // namespace quelltruhe

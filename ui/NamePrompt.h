#pragma once
// The modal prompt for one name (a new file or folder name), owned by `owner`. Texts are UTF-8,
// the name bytes as the file system has them.

#include <string>

class QWidget;

namespace quelltruhe {

// The name typed, or "" when cancelled.
std::string askName(QWidget* owner, const std::string& title, const std::string& label,
                    const std::string& initial);

} // namespace quelltruhe

#pragma once
// The working folder of a program started from the desktop menu, which would otherwise start in
// the home folder, where there is no archive: the folder "Quelltruhe" in the home folder.

#include <QString>

namespace quelltruhe {

// The argument that the .desktop entry passes: work in archiveHome().
inline constexpr char HOME_ARGUMENT[] = "--home";

// "~/Quelltruhe", absolute.
QString archiveHome();

// Creates `folder` and its archive folder where missing, keeping whatever they hold, and makes
// `folder` the working folder. "" on success, else the reason; the working folder then stays.
[[nodiscard]] QString enterArchiveHome(const QString& folder);

} // namespace quelltruhe

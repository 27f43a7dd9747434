#pragma once
// The program's modal message boxes: caption "Quelltruhe 1.30", no icon, owned by `owner` so the
// program's other windows are disabled meanwhile. Texts are UTF-8; CR LF breaks the line.

#include <string>

class QWidget;

namespace quelltruhe {

// Buttons Yes and No, Yes the default; true for Yes.
bool askYesNo(QWidget* owner, const std::string& text);

// One OK button.
void showNotice(QWidget* owner, const std::string& text);

enum class Reply { Yes, No, Cancel };

// Buttons Yes, No and Cancel, Yes the default; Escape and the close box give Cancel.
Reply askYesNoCancel(QWidget* owner, const std::string& text);

// Buttons Yes and No, No the default; true for Yes.
bool askYesNoDefaultNo(QWidget* owner, const std::string& text);

} // namespace quelltruhe

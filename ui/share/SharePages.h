#pragma once
// A source laid out on paper as the page shows it: its colours and faces on the page's
// background, long lines wrapped, a header line with the file name and a footer line with the
// page number ("2 / 5"). The same pages go to a printer and into a PDF.

#include <QString>
#include <string_view>

class QPagedPaintDevice;

namespace quelltruhe {

class Vocabulary;

// Paints the pages of `bytes` (a file's content) onto `device`, which must not be painted on yet.
// False when painting could not begin (the device could not be opened).
[[nodiscard]] bool paintSharePages(QPagedPaintDevice& device, std::string_view bytes,
                                   const QString& fileName, const Vocabulary& vocabulary);

// The same pages as a PDF file at `path`; false when it could not be written.
[[nodiscard]] bool writeSharePdf(const QString& path, std::string_view bytes,
                                 const QString& fileName, const Vocabulary& vocabulary);

} // namespace quelltruhe

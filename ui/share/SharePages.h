#pragma once
// A source laid out on paper as the page shows it: its colours and faces on the page's
// background, long lines wrapped, a header line with the file name and a footer line with the
// page number ("2 / 5"). The same pages go to a printer and into a PDF. The source is laid out a
// line at a time, so that the pages of a large one take no more memory than those of a small one.

#include <QPageLayout>
#include <QString>
#include <functional>
#include <string_view>

class QPagedPaintDevice;

namespace quelltruhe {

class Vocabulary;

// Told how much of the work is done, from 0 to 1, now and then; returns false to stop it.
using ShareProgress = std::function<bool(double done)>;

enum class SharePaint { Done, Stopped, Failed };

// Paints the pages of `bytes` (a file's content) onto `device`, which must not be painted on yet.
// Failed when painting could not begin (the device could not be opened) or end.
[[nodiscard]] SharePaint paintSharePages(QPagedPaintDevice& device, std::string_view bytes,
                                         const QString& fileName, const Vocabulary& vocabulary,
                                         const ShareProgress& progress);

// The same pages as a PDF file at `path`, on sheets of `layout`; Failed when it could not be
// written, with the system's reason in `reason` where there is one. A stopped export leaves no
// file and an earlier file of that name as it was.
[[nodiscard]] SharePaint writeSharePdf(const QString& path, const QPageLayout& layout,
                                       std::string_view bytes, const QString& fileName,
                                       const Vocabulary& vocabulary, const ShareProgress& progress,
                                       QString& reason);

// The sheets of an exported PDF: A4 with the margins of a letter (a printer's dialog sets its
// own).
QPageLayout exportPageLayout();

} // namespace quelltruhe

#pragma once
// Finding and replacing in a text document, line by line: no match spans a line break.

#include "ui/editor/FindOptions.h"

#include <QRegularExpression>
#include <QTextCursor>

class QTextDocument;

namespace quelltruhe {

// The pattern for `text`; invalid (see isValid() and errorString()) when a regular expression
// does not compile. An empty text gives a pattern that finds nothing.
QRegularExpression findPattern(const QString& text, FindOptions options);

// The first match in `from`'s document after `from` (forward: beginning at or after its selection's
// end; backward: beginning before its selection's start), going round the document's end to its
// start and on up to `from`; a null cursor when there is none. Matches of no characters are passed
// over.
QTextCursor findMatch(const QRegularExpression& pattern, const QTextCursor& from,
                      FindDirection direction);

// The match that `selection` holds exactly, or an invalid match.
QRegularExpressionMatch matchOfSelection(const QRegularExpression& pattern,
                                         const QTextCursor& selection);

// What replaces `match`: `replacement` as it stands, or with a regular expression its "\0" to
// "\9" taken as the match's groups and "\\" as one backslash.
QString replacementFor(const QRegularExpressionMatch& match, const QString& replacement,
                       bool regularExpression);

// Replaces every match in the document as one step of its undo history; the number replaced.
int replaceAll(QTextDocument& document, const QRegularExpression& pattern,
               const QString& replacement, bool regularExpression);

} // namespace quelltruhe

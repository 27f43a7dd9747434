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

// A regular expression with nested repetitions, such as "(a*)*b", can take more steps on a line
// than the matcher allows; it then gives up on that line, which is neither searched nor to be
// passed over as holding no match.
struct FoundMatch {
    QTextCursor match;     // null when there is none
    int gaveUpOnLine = -1; // the 0-based block where the search stopped, or -1
};

// What the find says when the expression gave up: on the 0-based line `line`, or where it is not
// known (-1).
QString gaveUpNotice(int line);

// What the find says when `found` holds no match: that there is none, or where it gave up.
QString notFoundNotice(const FoundMatch& found);

// The first match in `from`'s document after `from` (forward: beginning at or after its selection's
// end; backward: beginning before its selection's start), going round the document's end to its
// start and on up to `from`. Matches of no characters are passed over. Stops at a line the
// expression gives up on.
FoundMatch findMatch(const QRegularExpression& pattern, const QTextCursor& from,
                     FindDirection direction);

// The match that `selection` holds exactly, or an invalid match.
QRegularExpressionMatch matchOfSelection(const QRegularExpression& pattern,
                                         const QTextCursor& selection);

// What replaces `match`: `replacement` as it stands, or with a regular expression its "\0" to
// "\9" taken as the match's groups and "\\" as one backslash.
QString replacementFor(const QRegularExpressionMatch& match, const QString& replacement,
                       bool regularExpression);

struct Replaced {
    int count = 0;
    int gaveUpOnLine =
        -1; // as in FoundMatch: the lines before it are replaced, it and the rest not
};

// Replaces every match in the document as one step of its undo history.
Replaced replaceAll(QTextDocument& document, const QRegularExpression& pattern,
                    const QString& replacement, bool regularExpression);

} // namespace quelltruhe

/*
 * Turns a source line into its HTML fragment by escaping it and then walking the escaped text,
 * inserting tags into the very string it reads. Positions count from 1: a is the place being read,
 * w the start of the current word, or -1 after a tagged string, comment or constant. Insertions
 * shift what follows, so len is read again and a is moved past the tags.
 */
#include "ReferenceHighlighter.h"

#include "highlight/Text.h"
#include "highlight/Vocabulary.h"

#include <vector>

namespace quelltruhe {

namespace {

// Split at "#", so "#" itself can be no separator; the loop below relies on exactly 15 fields.
const std::string separatorFields = "+#-#*#/#(#)#,#|#.#=#!#&# #%#;";

bool isSeparator(const std::string& c) {
    if (textLength(c) == 0)
        return false;
    for (Position field = 1; field <= 15; ++field) {
        if (textEquals(c, fieldOf(separatorFields, field, "#")))
            return true;
    }
    return false;
}

Position findSeparator(const std::string& s, Position start, bool runMode) {
    for (Position p = start; p <= textLength(s); ++p) {
        if (!isSeparator(midText(s, p, 1)))
            continue;
        if (runMode) {
            while (isSeparator(midText(s, p + 1, 1)))
                p = p + 1;
        }
        return p;
    }
    // Without a hit the last position comes back, even for a start beyond it, so a caller may have
    // to check what stands there.
    return textLength(s);
}

bool isListed(const std::vector<std::string>& list, const std::string& word) {
    for (const std::string& entry : list) {
        if (textEquals(entry, word))
            return true;
    }
    return false;
}

} // namespace

std::string referenceHighlightLine(const std::string& line, const Vocabulary& vocabulary) {
    std::string s = replaceAll(line, "\t", "    ");
    // "&" goes first, or the "&" of "&lt;" would be escaped again.
    s = replaceAll(s, "&", "&amp;");
    s = replaceAll(s, "<", "&lt;");
    s = replaceAll(s, ">", "&gt;");
    Position a = 1;
    Position w = 1;
    bool inWord = false;
    Position len = textLength(s);
    while (a <= len) {
        const std::string ch = midText(s, a, 1);
        if (textEquals(ch, "\"")) {
            s = insertText(s, "<span class='string'>", a);
            len = textLength(s);
            Position q = findText(s, "\"", a + 22);
            if (q == 0)
                q = len;
            s = insertText(s, "</span>", q + 1);
            len = textLength(s);
            a = q + 8;
            w = -1;
        } else if (textEquals(ch, ";")) {
            // This ";" ends an entity made above. A source "&lt;" is now "&amp;lt;", whose second
            // ";" does open a comment.
            if (textEquals(midText(s, a - 4, 4), "&amp") ||
                textEquals(midText(s, a - 3, 3), "&lt") ||
                textEquals(midText(s, a - 3, 3), "&gt")) {
                a = a + 1;
            } else {
                s = insertText(s, "<span class='comment'>", a);
                len = textLength(s);
                Position e = findText(s, "\r", a + 23);
                if (e == 0)
                    e = len + 1;
                s = insertText(s, "</span>", e);
                len = textLength(s);
                a = e + 7;
                w = -1;
            }
        } else if (textEquals(ch, "#")) {
            s = insertText(s, "<span class='const'>", a);
            len = textLength(s);
            Position e = findSeparator(s, a + 21, false);
            if (e == len && !isSeparator(midText(s, e, 1)))
                e = e + 1;
            s = insertText(s, "</span>", e);
            len = textLength(s);
            a = e + 7;
            w = -1;
        } else if (isSeparator(ch) || a == len) {
            // A one-letter word at the very end gets here with inWord still false and is not
            // looked up.
            if (w == -1 || !inWord) {
                w = a + 1;
                inWord = false;
                a = a + 1;
            } else {
                if (a == len && !isSeparator(ch))
                    a = a + 1;
                const std::string word = lowerText(midText(s, w, a - w));
                if (isListed(vocabulary.keywordList(), word)) {
                    // The closing tag goes in first, which leaves w valid; 7 + 22 characters make
                    // the 29.
                    s = insertText(s, "</span>", a);
                    s = insertText(s, "<span class='keyword'>", w);
                    a = a + 29;
                } else if (isListed(vocabulary.builtinNameList(), word)) {
                    s = insertText(s, "</span>", a);
                    s = insertText(s, "<span class='pbword'>", w);
                    a = a + 28;
                }
                len = textLength(s);
                // Lands on the last separator of the run, so a ";" inside it opens no comment: in
                // "x = 1 ; note" the run after "1" spans 6 to 8 and the scan resumes at 8.
                a = findSeparator(s, a, true);
                w = a;
                inWord = false;
            }
        } else {
            inWord = true;
            a = a + 1;
        }
    }
    // Quotes are escaped last because the scan looks for raw ones.
    return replaceAll(s, "\"", "&quot;");
}

} // namespace quelltruhe

#include "ui/editor/TextFinder.h"

#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <optional>

namespace quelltruhe {
namespace {

// The characters of a word, as the archive search counts them: letters, decimal digits, "_", "$"
// and "#".
const QString WORD_CHARACTER = QStringLiteral("[\\p{L}\\p{Nd}_$#]");

// The first match of characters from `from` on, or an invalid match when there is none; nothing
// when the expression gives up on the text.
std::optional<QRegularExpressionMatch> firstMatchFrom(const QRegularExpression& pattern,
                                                      const QString& text, qsizetype from) {
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text, from);
    while (matches.hasNext()) {
        QRegularExpressionMatch match = matches.next();
        if (match.capturedLength() > 0) {
            return match;
        }
    }
    // An iterator that ended on an error, not on the text's end, is no longer valid.
    if (!matches.isValid()) {
        return std::nullopt;
    }
    return QRegularExpressionMatch();
}

// The last match of characters that begins before `before`, as firstMatchFrom answers.
std::optional<QRegularExpressionMatch> lastMatchBefore(const QRegularExpression& pattern,
                                                       const QString& text, qsizetype before) {
    QRegularExpressionMatch last;
    // None can begin before the line's start, and the line is not searched for one.
    if (before <= 0) {
        return last;
    }
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() >= before) {
            return last;
        }
        if (match.capturedLength() > 0) {
            last = match;
        }
    }
    if (!matches.isValid()) {
        return std::nullopt;
    }
    return last;
}

QTextCursor selectionOf(const QTextBlock& block, const QRegularExpressionMatch& match,
                        QTextDocument* document) {
    QTextCursor cursor(document);
    cursor.setPosition(block.position() + int(match.capturedStart()));
    cursor.setPosition(block.position() + int(match.capturedEnd()), QTextCursor::KeepAnchor);
    return cursor;
}

// Goes from block to block in `direction`, round the document's end, until back at `from`'s.
FoundMatch findFrom(const QRegularExpression& pattern, const QTextCursor& from,
                    FindDirection direction) {
    const bool forward = direction == FindDirection::Forward;
    QTextDocument* document = from.document();
    const int start = forward ? from.selectionEnd() : from.selectionStart();
    const QTextBlock first = document->findBlock(start);
    QTextBlock block = first;
    // Forward: where matches may begin from; backward: before where they must begin.
    qsizetype at = start - first.position();
    for (bool wrapped = false;;) {
        const std::optional<QRegularExpressionMatch> match =
            forward ? firstMatchFrom(pattern, block.text(), at)
                    : lastMatchBefore(pattern, block.text(), at);
        if (!match) {
            return {{}, block.blockNumber()};
        }
        if (match->hasMatch()) {
            return {selectionOf(block, *match, document)};
        }
        if (wrapped && block == first) {
            return {};
        }
        block = forward ? block.next() : block.previous();
        if (!block.isValid()) {
            block = forward ? document->firstBlock() : document->lastBlock();
            wrapped = true;
        }
        at = forward ? 0 : block.length();
    }
}

} // namespace

QString gaveUpNotice(int line) {
    const QString notice = QStringLiteral("Ausdruck zu aufwendig");
    return line < 0 ? notice : notice + QStringLiteral(" in Zeile %1").arg(line + 1);
}

QString notFoundNotice(const FoundMatch& found) {
    return found.gaveUpOnLine < 0 ? QStringLiteral("Nichts gefunden")
                                  : gaveUpNotice(found.gaveUpOnLine);
}

QRegularExpression findPattern(const QString& text, FindOptions options) {
    if (text.isEmpty()) {
        return QRegularExpression(QStringLiteral("(?!)"));
    }
    QString pattern = options.regularExpression ? text : QRegularExpression::escape(text);
    if (options.wholeWord) {
        pattern = QStringLiteral("(?<!%1)(?:%2)(?!%1)").arg(WORD_CHARACTER, pattern);
    }
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase) {
        flags |= QRegularExpression::CaseInsensitiveOption;
    }
    return QRegularExpression(pattern, flags);
}

FoundMatch findMatch(const QRegularExpression& pattern, const QTextCursor& from,
                     FindDirection direction) {
    if (!pattern.isValid() || from.isNull()) {
        return {};
    }
    return findFrom(pattern, from, direction);
}

QRegularExpressionMatch matchOfSelection(const QRegularExpression& pattern,
                                         const QTextCursor& selection) {
    if (!selection.hasSelection() || !pattern.isValid()) {
        return {};
    }
    const QTextBlock block = selection.document()->findBlock(selection.selectionStart());
    const int begin = selection.selectionStart() - block.position();
    const int end = selection.selectionEnd() - block.position();
    if (end >= block.length()) {
        return {};
    }
    QRegularExpressionMatch match =
        pattern.match(block.text(), begin, QRegularExpression::NormalMatch,
                      QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() && match.capturedEnd() == end ? match : QRegularExpressionMatch();
}

QString replacementFor(const QRegularExpressionMatch& match, const QString& replacement,
                       bool regularExpression) {
    if (!regularExpression) {
        return replacement;
    }
    QString text;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        if (c == u'\\' && next >= u'0' && next <= u'9') {
            text += match.captured(next.unicode() - u'0');
            ++i;
        } else if (c == u'\\' && next == u'\\') {
            text += c;
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

Replaced replaceAll(QTextDocument& document, const QRegularExpression& pattern,
                    const QString& replacement, bool regularExpression) {
    if (!pattern.isValid()) {
        return {};
    }
    int count = 0;
    int gaveUpOnLine = -1;
    QTextCursor edit(&document);
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        QList<QRegularExpressionMatch> matches;
        QRegularExpressionMatchIterator found = pattern.globalMatch(block.text());
        while (found.hasNext()) {
            QRegularExpressionMatch match = found.next();
            if (match.capturedLength() > 0) {
                matches.append(match);
            }
        }
        if (!found.isValid()) {
            gaveUpOnLine = block.blockNumber();
            break;
        }
        // Opened at the first match only: an empty edit block would still report a change.
        if (count == 0 && !matches.isEmpty()) {
            edit.beginEditBlock();
        }
        // From the line's end backwards, so the offsets of the matches before stay right.
        for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
            edit.setPosition(block.position() + int(match->capturedStart()));
            edit.setPosition(block.position() + int(match->capturedEnd()), QTextCursor::KeepAnchor);
            edit.insertText(replacementFor(*match, replacement, regularExpression));
            ++count;
        }
    }
    if (count > 0) {
        edit.endEditBlock();
    }
    return {count, gaveUpOnLine};
}

} // namespace quelltruhe

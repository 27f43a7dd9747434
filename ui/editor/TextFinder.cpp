#include "ui/editor/TextFinder.h"

#include <QList>
#include <QTextBlock>
#include <QTextDocument>

namespace quelltruhe {
namespace {

// The characters of a word, as the archive search counts them: letters, decimal digits, "_", "$"
// and "#".
const QString WORD_CHARACTER = QStringLiteral("[\\p{L}\\p{Nd}_$#]");

QRegularExpressionMatch firstMatchFrom(const QRegularExpression& pattern, const QString& text,
                                       qsizetype from) {
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text, from);
    while (matches.hasNext()) {
        QRegularExpressionMatch match = matches.next();
        if (match.capturedLength() > 0) {
            return match;
        }
    }
    return {};
}

QRegularExpressionMatch lastMatchBefore(const QRegularExpression& pattern, const QString& text,
                                        qsizetype before) {
    QRegularExpressionMatch last;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() >= before) {
            break;
        }
        if (match.capturedLength() > 0) {
            last = match;
        }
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

QTextCursor findForward(const QRegularExpression& pattern, const QTextCursor& from) {
    QTextDocument* document = from.document();
    const QTextBlock first = document->findBlock(from.selectionEnd());
    QTextBlock block = first;
    qsizetype offset = from.selectionEnd() - first.position();
    for (bool wrapped = false;;) {
        const QRegularExpressionMatch match = firstMatchFrom(pattern, block.text(), offset);
        if (match.hasMatch()) {
            return selectionOf(block, match, document);
        }
        if (wrapped && block == first) {
            return {};
        }
        block = block.next();
        offset = 0;
        if (!block.isValid()) {
            block = document->firstBlock();
            wrapped = true;
        }
    }
}

QTextCursor findBackward(const QRegularExpression& pattern, const QTextCursor& from) {
    QTextDocument* document = from.document();
    const QTextBlock first = document->findBlock(from.selectionStart());
    QTextBlock block = first;
    qsizetype before = from.selectionStart() - first.position();
    for (bool wrapped = false;;) {
        const QRegularExpressionMatch match = lastMatchBefore(pattern, block.text(), before);
        if (match.hasMatch()) {
            return selectionOf(block, match, document);
        }
        if (wrapped && block == first) {
            return {};
        }
        block = block.previous();
        before = block.length();
        if (!block.isValid()) {
            block = document->lastBlock();
            before = block.length();
            wrapped = true;
        }
    }
}

} // namespace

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

QTextCursor findMatch(const QRegularExpression& pattern, const QTextCursor& from,
                      FindDirection direction) {
    if (!pattern.isValid() || from.isNull()) {
        return {};
    }
    return direction == FindDirection::Forward ? findForward(pattern, from)
                                               : findBackward(pattern, from);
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

int replaceAll(QTextDocument& document, const QRegularExpression& pattern,
               const QString& replacement, bool regularExpression) {
    if (!pattern.isValid()) {
        return 0;
    }
    int count = 0;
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
    return count;
}

} // namespace quelltruhe

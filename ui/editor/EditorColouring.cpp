#include "ui/editor/EditorColouring.h"

#include "highlight/LineSpans.h"
#include "ui/SpanLook.h"
#include "ui/editor/LongLine.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <array>
#include <vector>

namespace quelltruhe {
namespace {

// A line's user state while its formats match its text.
constexpr int COLOURED = 1;
// Lines coloured beyond each edge of the view, so a small scroll finds them done.
constexpr int LINES_AROUND = 10;

const QTextCharFormat& formatOf(SpanClass spanClass) {
    static const std::array<QTextCharFormat, 6> formats = [] {
        std::array<QTextCharFormat, 6> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = pageSpanFormat(static_cast<SpanClass>(i));
        }
        return made;
    }();
    return formats[static_cast<std::size_t>(spanClass)];
}

// A line as bytes for the span scan, with the character each byte belongs to. The line is read in
// the file's own encoding because that is what the page scans: a word of "list.txt" with an umlaut
// is found in the editor exactly where the page finds it.
struct LineBytes {
    std::string bytes;
    // The character index at each byte offset and at the end; empty when the bytes are one per
    // character.
    std::vector<int> characterAt;

    int character(std::size_t offset) const {
        return characterAt.empty() ? int(offset) : characterAt[offset];
    }
};

// The length of a character in UTF-8 as QString::toUtf8 writes it: a lone surrogate (the
// editor's stand-in for a character the document reserves) as one "?".
int utf8Length(const QString& line, qsizetype at) {
    const char16_t c = line[at].unicode();
    if (c < 0x80 || QChar::isSurrogate(c)) {
        return 1;
    }
    return c < 0x800 ? 2 : 3;
}

LineBytes lineBytes(const QString& line, TextEncoding encoding) {
    // A line Windows-1252 cannot hold is what Save would write: UTF-8, though without the mark,
    // which belongs to the file and not to each line.
    const TextEncoding kind{fitsEncoding(line, encoding) ? encoding.kind : TextEncoding::Kind::Utf8,
                            false};
    LineBytes result{encodeText(line, kind), {}};
    if (result.bytes.size() == std::size_t(line.size())) {
        return result;
    }
    result.characterAt.reserve(result.bytes.size() + 1);
    for (qsizetype at = 0; at < line.size(); ++at) {
        const bool pair =
            line[at].isHighSurrogate() && at + 1 < line.size() && line[at + 1].isLowSurrogate();
        const int bytes = pair ? 4 : utf8Length(line, at);
        result.characterAt.insert(result.characterAt.end(), std::size_t(bytes), int(at));
        at += pair ? 1 : 0;
    }
    result.characterAt.push_back(int(line.size()));
    return result;
}

} // namespace

EditorColouring::EditorColouring(QPlainTextEdit& editor,
                                 std::function<QTextBlock()> firstVisibleBlock,
                                 const Vocabulary& vocabulary, const TextEncoding& encoding)
    : QObject(&editor), m_editor(editor), m_firstVisibleBlock(std::move(firstVisibleBlock)),
      m_vocabulary(vocabulary), m_encoding(encoding) {
    // The page's ground wants the page's ink: a dark palette's light text would vanish on it.
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, pageBackgroundColour());
    palette.setColor(QPalette::Text, pageTextColour());
    editor.setPalette(palette);
    editor.viewport()->installEventFilter(this);
    followDocument();
}

void EditorColouring::followDocument() {
    disconnect(m_changes);
    m_changes = connect(m_editor.document(), &QTextDocument::contentsChange, this,
                        [this](int position, int, int added) { forgetLines(position, added); });
}

bool EditorColouring::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        colourLinesInView();
    }
    return QObject::eventFilter(watched, event);
}

void EditorColouring::colourLinesInView() {
    // The first block by the scroll position: finding it by a point would lay lines out first.
    QTextBlock block = m_firstVisibleBlock();
    for (int i = 0; i < LINES_AROUND && block.previous().isValid(); ++i) {
        block = block.previous();
    }
    // Without wrapping every line is one line high.
    const int lines = m_editor.viewport()->height() / m_editor.fontMetrics().lineSpacing() + 1;
    for (int i = 0; i < lines + 2 * LINES_AROUND && block.isValid(); ++i, block = block.next()) {
        if (block.userState() != COLOURED) {
            colourLine(block);
        }
    }
}

void EditorColouring::colourLine(QTextBlock& block) {
    // Each coloured piece of a line costs Qt a format of its own at every layout, which for a
    // line of some 100 kB is a quarter of a second on each key.
    if (isLongLine(block)) {
        leaveUncoloured(block);
        return;
    }
    const LineBytes line = lineBytes(block.text(), m_encoding);
    const std::vector<Span> spans = lineSpans(line.bytes, m_vocabulary);
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(qsizetype(spans.size()));
    for (const Span& span : spans) {
        const int start = line.character(span.begin);
        ranges.append({start, line.character(span.end) - start, formatOf(span.spanClass)});
    }
    block.layout()->setFormats(ranges);
    block.setUserState(COLOURED);
    // New formats are a change of the line's layout, which the document keeps pending until the
    // next edit and then lays out everything from this line to that edit again: at once, for
    // this line alone.
    m_editor.document()->markContentsDirty(block.position(), block.length());
}

void EditorColouring::leaveUncoloured(QTextBlock& block) {
    block.setUserState(COLOURED);
    // Colours from before the line grew would no longer match its text.
    if (!block.layout()->formats().isEmpty()) {
        block.layout()->clearFormats();
        m_editor.document()->markContentsDirty(block.position(), block.length());
    }
}

void EditorColouring::forgetLines(int position, int added) {
    const QTextDocument& document = *m_editor.document();
    const QTextBlock last = document.findBlock(position + added);
    for (QTextBlock block = document.findBlock(position); block.isValid(); block = block.next()) {
        block.setUserState(-1);
        if (block == last) {
            break;
        }
    }
}

} // namespace quelltruhe

/*
 * Writes random PureBasic text procedure by procedure until a minimum size is reached. take()
 * calls procedure(), which calls statement(), and that recurses through block() and selectBlock();
 * the smaller methods return pieces of text, and line() alone appends them to m_text. Each choice
 * goes through between() to one random engine, so a draw added, removed or moved can change all
 * the text after it.
 */
#include "PureBasicCorpus.h"

#include "highlight/VocabularyTables.h"

#include <initializer_list>
#include <random>
#include <string_view>
#include <vector>

namespace quelltruhe {

namespace {

class SourceWriter {
  public:
    SourceWriter(Comments comments, unsigned seed) : m_comments(comments), m_random(seed) {}

    // The size is checked only between procedures, so the text ends with a complete one and may
    // run past the minimum; a minimum of 0 gives an empty text. The move gives m_text away, so a
    // writer serves for one call.
    std::string take(std::size_t minimumBytes) {
        while (m_text.size() < minimumBytes)
            procedure();
        return std::move(m_text);
    }

  private:
    void procedure() {
        comment(0, "Procedure " + identifier() + ": " + words(6));
        const std::string name = identifier();
        line(0, "Procedure." + pick({"i", "s", "d", "l"}) + " " + name + "(" + identifier() +
                    ".i, " + identifier() + "$, *" + identifier() + "." + identifier() + ")");
        line(1, "Protected " + identifier() + ".i, " + identifier() + "$ = " + stringLiteral());
        const int statements = between(4, 14);
        for (int i = 0; i < statements; ++i)
            statement(1, 0);
        line(1, "ProcedureReturn " + expression());
        line(0, "EndProcedure");
        line(0, "");
    }

    void statement(int depth, int nesting) {
        // Kinds 6 to 9 open a block and are drawn only below nesting 2, which ends the recursion.
        // Depth counts tabs and nesting counts blocks: a Select inside a Select takes depth from 1
        // to 3 to 5, but nesting only to 2.
        const int kind = nesting < 2 ? between(0, 9) : between(0, 5);
        switch (kind) {
        case 0:
        case 1:
            line(depth, identifier() + " = " + expression() + trailingComment());
            break;
        case 2:
            line(depth, call() + trailingComment());
            break;
        case 3:
            line(depth, identifier() + "$ = " + stringLiteral() + " + Str(" + expression() +
                            ") + " + stringLiteral());
            break;
        case 4:
            // The words are drawn even when comments are off; comment() then drops them and the
            // statement leaves no line.
            comment(depth, words(between(3, 9)));
            break;
        case 5:
            line(depth, "Debug " + stringLiteral() + " + " + call());
            break;
        case 6:
            block(depth, nesting, "If " + condition(), "EndIf");
            break;
        case 7:
            block(depth, nesting,
                  "For " + identifier() + " = 0 To " + expression() + " Step " +
                      std::to_string(between(1, 4)),
                  "Next");
            break;
        case 8:
            block(depth, nesting, "While " + condition(), "Wend");
            break;
        default:
            selectBlock(depth, nesting);
            break;
        }
    }

    void block(int depth, int nesting, const std::string& open, const std::string& close) {
        line(depth, open);
        const int statements = between(1, 4);
        for (int i = 0; i < statements; ++i)
            statement(depth + 1, nesting + 1);
        line(depth, close);
    }

    void selectBlock(int depth, int nesting) {
        line(depth, "Select " + call());
        const int cases = between(2, 4);
        for (int i = 0; i < cases; ++i) {
            line(depth + 1, "Case " + constant());
            statement(depth + 2, nesting + 1);
        }
        line(depth + 1, "Default");
        statement(depth + 2, nesting + 1);
        line(depth, "EndSelect");
    }

    std::string expression() {
        switch (between(0, 3)) {
        case 0:
            return identifier() + " + " + std::to_string(between(0, 1000));
        case 1:
            return call();
        case 2:
            return "(" + identifier() + " * " + constant() + ") / 2";
        default:
            return identifier() + "|" + constant();
        }
    }

    std::string condition() {
        // All three endings are built before one is picked, so the unused ones use up random draws
        // too.
        return call() + pick({" > ", " < ", " = ", " <> ", " >= "}) + expression() +
               pick({"", " And " + identifier() + " <> 0", " Or " + constant() + " = 1"});
    }

    std::string call() {
        const auto names = builtinNameTable();
        // The table must not be empty, or the range would be 0 to -1. The arguments are the same
        // three kinds whatever the built-in takes.
        std::string text(
            names[static_cast<std::size_t>(between(0, static_cast<int>(names.size()) - 1))]);
        return text + "(" + identifier() + ", " + constant() + ", " + stringLiteral() + ")";
    }

    std::string stringLiteral() { return "\"" + words(between(1, 4)) + "\""; }

    std::string constant() {
        return "#" + pick({"PB_Any", "PB_Ignore", "PB_Default"}) +
               (between(0, 2) == 0 ? "" : "_" + identifier());
    }

    std::string identifier() {
        static const std::vector<std::string> stems = {
            "count",    "text",   "index", "result", "window", "gadget", "file",  "buffer",
            "position", "length", "item",  "total",  "name",   "value",  "event", "size"};
        std::string name = pick(stems);
        if (between(0, 1) == 0)
            name += pick(stems);
        // Needs stems that start with a lower-case ASCII letter: 'w' is 119, and 119 - 97 + 65 is
        // 87, 'W'.
        if (between(0, 2) == 0)
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
        return name;
    }

    std::string words(int count) {
        // GenerateSearchArchive casts each decoded character to one byte, so non-ASCII words here
        // have to stay within Latin-1, as "Größe" does.
        static const std::vector<std::string> vocabulary = {
            "the",  "file",   "list",   "is",  "read",  "once", "and",    "each",  "line", "goes",
            "into", "window", "gadget", "for", "later", "use",  "Fehler", "Größe", "open"};
        std::string text = pick(vocabulary);
        for (int i = 1; i < count; ++i)
            text += " " + pick(vocabulary);
        return text;
    }

    std::string trailingComment() {
        // With comments off this returns before drawing, so the two modes of one seed drift apart
        // in their code as well. With them on, about one call in four gives a comment.
        if (m_comments == Comments::Without || between(0, 3) != 0)
            return "";
        return " ; " + words(between(2, 6));
    }

    void comment(int depth, const std::string& text) {
        if (m_comments == Comments::With)
            line(depth, "; " + text);
    }

    void line(int depth, const std::string& text) {
        m_text.append(static_cast<std::size_t>(depth), '\t');
        m_text += text;
        m_text += "\r\n";
    }

    int between(int low, int high) {
        // The standard fixes the numbers of mt19937 but not how this distribution maps them, so
        // another standard library may give other text for the same seed.
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

    std::string pick(const std::vector<std::string>& choices) {
        return choices[static_cast<std::size_t>(between(0, static_cast<int>(choices.size()) - 1))];
    }

    std::string pick(std::initializer_list<std::string> choices) {
        // The vector selects the overload above; passing the list on as it is would call this one
        // again without end.
        return pick(std::vector<std::string>(choices));
    }

    Comments m_comments;
    std::mt19937 m_random;
    std::string m_text;
};

} // namespace

std::string generatePureBasicSource(std::size_t minimumBytes, Comments comments, unsigned seed) {
    return SourceWriter(comments, seed).take(minimumBytes);
}

} // namespace quelltruhe

/*
 * Compares what shareText, shareExcerpt and shareFile return with texts written out in full,
 * mostly byte for byte. Two tables drive the checks: a row of formatCases gives a source and the
 * inner text of its shared forms, a row of excerptCases gives whole lines, a range in them and the
 * text expected for that range. The parameterised tests pass the row through the shared() helper
 * of their fixture, put the frame of the format around the row's text and compare. The single
 * tests after them cover what a row cannot show: long sources, the head of the web page, agreement
 * with the page's style sheet, and files on disk.
 */
#include "highlight/ShareFormats.h"

#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace quelltruhe {
namespace {

// Holds the colours, the font and the LF after the tag as literals, so a changed page style has to
// be entered here by hand. Taking them from spanStyleOf would let both sides of the comparison
// change together.
const std::string fragmentStart =
    "<pre style=\"font-family: 'Courier New', Courier, monospace; "
    "font-size: 12px; color: #000000; background-color: #FFFFB4;\">\n";

struct FormatCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores, as GoogleTest demands.
    std::string name;
    std::string source;   // the file's bytes
    // PlainText must equal this as it stands, without a final LF.
    std::string bbcode;   // between "[code]\n" and "\n[/code]\n"
    std::string coloured; // before the final LF
    // Also the basis for the web page, whose expected text is derived from it in the WebPage test.
    std::string fragment; // inside the pre element, between its LFs
};

// GoogleTest finds this by the namespace of the argument and then reports a failing row by its
// name instead of dumping its content.
void PrintTo(const FormatCase& formatCase, std::ostream* os) {
    *os << formatCase.name;
}

class ShareFormatsOfSource : public testing::TestWithParam<FormatCase> {
  protected:
    // The file name is fixed because the WebPage test expects it in the heading.
    std::string shared(ShareFormat format) const {
        return shareText(format, GetParam().source, "a.pb", Vocabulary::builtIn());
    }
};

// One field serves both formats: forum code in a code block takes the text unaltered, with its
// tabs and brackets, and differs from plain text by the frame alone.
TEST_P(ShareFormatsOfSource, PlainTextAndBBCode) {
    EXPECT_EQ(shared(ShareFormat::PlainText), GetParam().bbcode);
    EXPECT_EQ(shared(ShareFormat::BBCode), "[code]\n" + GetParam().bbcode + "\n[/code]\n");
}

TEST_P(ShareFormatsOfSource, ColouredBBCode) {
    EXPECT_EQ(shared(ShareFormat::ColouredBBCode), GetParam().coloured + "\n");
}

// The spans carry their styles inline, since a fragment pasted elsewhere has no style sheet to go
// with it.
TEST_P(ShareFormatsOfSource, HtmlFragment) {
    EXPECT_EQ(shared(ShareFormat::HtmlFragment),
              fragmentStart + GetParam().fragment + "\n</pre>\n");
}

// The page's pre element holds the same spans under class names.
TEST_P(ShareFormatsOfSource, WebPage) {
    const std::string page = shared(ShareFormat::WebPage);
    // A copy, because the loop turns the inline styles of the fragment into the class names of the
    // page.
    std::string classed = GetParam().fragment;
    for (const auto& [style, name] : {
             // The first entry spells out its type since the element type of the list is deduced
             // from it; the bare braces after it could not supply one.
             std::pair<std::string, std::string>{"color: #005050; font-weight: bold;", "keyword"},
             {"color: #007070;", "pbword"},
             {"color: #333333; font-style: italic;", "string"},
             {"color: #984B64;", "const"},
             {"color: #00ABAB;", "comment"},
         }) {
        // Both quotes belong to the search text, so a style matches as a whole attribute and not
        // as the beginning of a longer one.
        const std::string from = "style=\"" + style + "\"";
        // Searching from the start again after each replacement ends because the new text contains
        // no style attribute. EmptyLineAndLineEnds has two keyword spans, If and EndIf, so its
        // keyword style is replaced twice.
        for (auto at = classed.find(from); at != std::string::npos; at = classed.find(from))
            classed.replace(at, from.size(), "class=\"" + name + "\"");
    }
    // The search text runs from the heading to the end of the document, so anything extra between
    // heading, source and closing tags fails the test. The page is printed because a failed find
    // shows nothing but a position.
    EXPECT_NE(page.find("<h1>a.pb</h1>\n<pre>\n" + classed + "\n</pre>\n</body>\n</html>\n"),
              std::string::npos)
        << page;
}

// Literals are split after some hex escapes, as in "\x9F" "e", because the escape would otherwise
// take the "e" as another digit. EmptyLineAndLineEnds mixes CR LF, CR and LF: its source has five
// lines, one of them empty, and the LF after EndIf adds no sixth. In Brackets, plain code before a
// "[" gets a black colour tag so that there is a tag to close right after it: "x.l[" becomes
// "[color=#000000]x.l[[/color]", while the rest, "i] : ", has no bracket to guard and stays bare.
const FormatCase formatCases[] = {
    {"EverySpanClass", "If OpenWindow(0, 0, 0, 100, 100, \"T\")\r\nx = #PB_Any ; c",
     "If OpenWindow(0, 0, 0, 100, 100, \"T\")\nx = #PB_Any ; c",
     "[color=#005050][b]If[/b][/color] [color=#007070]OpenWindow[/color](0, 0, 0, 100, 100, "
     "[color=#333333][i]\"T\"[/i][/color])\n"
     "x = [color=#984B64]#PB_Any[/color] [color=#00ABAB]; c[/color]",
     "<span style=\"color: #005050; font-weight: bold;\">If</span> "
     "<span style=\"color: #007070;\">OpenWindow</span>(0, 0, 0, 100, 100, "
     "<span style=\"color: #333333; font-style: italic;\">\"T\"</span>)\n"
     "x = <span style=\"color: #984B64;\">#PB_Any</span> "
     "<span style=\"color: #00ABAB;\">; c</span>"},
    // Forum code keeps the tab; the coloured forms expand it as the page does.
    {"Tab", "\tIf a", "\tIf a", "    [color=#005050][b]If[/b][/color] a",
     "    <span style=\"color: #005050; font-weight: bold;\">If</span> a"},
    {"ReservedCharacters", "If a<>b & c", "If a<>b & c",
     "[color=#005050][b]If[/b][/color] a<>b & c",
     "<span style=\"color: #005050; font-weight: bold;\">If</span> a&lt;&gt;b &amp; c"},
    {"Utf8WithByteOrderMark",
     "\xEF\xBB\xBF; Gr\xC3\xBC\xC3\x9F"
     "e\r\nDebug \"\xC3\xA4\"",
     "; Gr\xC3\xBC\xC3\x9F"
     "e\nDebug \"\xC3\xA4\"",
     "[color=#00ABAB]; Gr\xC3\xBC\xC3\x9F"
     "e[/color]\n[color=#005050][b]Debug[/b][/color] [color=#333333][i]\"\xC3\xA4\"[/i][/color]",
     "<span style=\"color: #00ABAB;\">; Gr\xC3\xBC\xC3\x9F"
     "e</span>\n<span style=\"color: #005050; font-weight: bold;\">Debug</span> "
     "<span style=\"color: #333333; font-style: italic;\">\"\xC3\xA4\"</span>"},
    // The same text as above, from a file that is not UTF-8.
    {"Windows1252",
     "; Gr\xFC\xDF"
     "e\r\nDebug \"\xE4\"",
     "; Gr\xC3\xBC\xC3\x9F"
     "e\nDebug \"\xC3\xA4\"",
     "[color=#00ABAB]; Gr\xC3\xBC\xC3\x9F"
     "e[/color]\n[color=#005050][b]Debug[/b][/color] [color=#333333][i]\"\xC3\xA4\"[/i][/color]",
     "<span style=\"color: #00ABAB;\">; Gr\xC3\xBC\xC3\x9F"
     "e</span>\n<span style=\"color: #005050; font-weight: bold;\">Debug</span> "
     "<span style=\"color: #333333; font-style: italic;\">\"\xC3\xA4\"</span>"},
    // On the page the mark makes the first word another word, which is no keyword.
    {"ByteOrderMarkBeforeKeyword", "\xEF\xBB\xBFIf x", "If x", "If x", "If x"},
    // Neither a mark nor UTF-8: the mark's bytes are three characters of the text.
    {"ByteOrderMarkOfAWindows1252File", "\xEF\xBB\xBF\xE4", "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA4",
     "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA4", "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA4"},
    {"EmptyFile", "", "", "", ""},
    {"EmptyLineAndLineEnds", "If a\r\n\r\nx\ry\nEndIf\n", "If a\n\nx\ny\nEndIf",
     "[color=#005050][b]If[/b][/color] a\n\nx\ny\n[color=#005050][b]EndIf[/b][/color]",
     "<span style=\"color: #005050; font-weight: bold;\">If</span> a\n\nx\ny\n"
     "<span style=\"color: #005050; font-weight: bold;\">EndIf</span>"},
    // In coloured forum code a "[" closes what it stands in, so "[i]" of the code is no tag.
    {"Brackets", "x.l[10] = a[i] : Debug \"[b]\"", "x.l[10] = a[i] : Debug \"[b]\"",
     "[color=#000000]x.l[[/color][color=#000000]10] = a[[/color]i] : "
     "[color=#005050][b]Debug[/b][/color] [color=#333333][i]\"[[/i][/color]"
     "[color=#333333][i]b]\"[/i][/color]",
     "x.l[10] = a[i] : <span style=\"color: #005050; font-weight: bold;\">Debug</span> "
     "<span style=\"color: #333333; font-style: italic;\">\"[b]\"</span>"},
};

// Names each test after its row, so a failure reads as Tab or Brackets instead of a number.
INSTANTIATE_TEST_SUITE_P(Cases, ShareFormatsOfSource, testing::ValuesIn(formatCases),
                         [](const auto& testCase) { return testCase.param.name; });

// A source longer than the pieces in which its lines are cut: a CR LF across two pieces is one
// line end, and a line longer than a piece comes whole.
TEST(ShareFormats, LargeSourceComesWhole) {
    // The CR lands at offset 65535 and the LF at 65536, so a cut after 65536 bytes falls between
    // them. Taken as two line ends, they would put an empty line before the long one.
    const std::string first(65535, 'a');
    // More than twice 65536 bytes, so the line has to be joined from several pieces of that size.
    const std::string longLine(150000, 'b');
    // The CR LF after "c" ends the last line and leaves no LF in the result.
    EXPECT_EQ(shareText(ShareFormat::PlainText, first + "\r\n" + longLine + "\r\nc\r\n", "a.pb",
                        Vocabulary::builtIn()),
              first + "\n" + longLine + "\nc");
}

// The range is half open and counts bytes: in InsideAString, 7 is the "a" after the opening quote
// and 17 is the length of the text.
struct ExcerptCase {
    std::string name;
    std::string text; // the whole lines
    std::size_t begin;
    std::size_t end;
    // Says that the file's byte order mark stood directly before text; the mark itself is not in
    // text and the offsets do not count it.
    bool afterMark;
    // Expected as it stands for PlainText and inside the code block for BBCode.
    std::string plain;
    std::string coloured; // before the final LF
};

void PrintTo(const ExcerptCase& excerptCase, std::ostream* os) {
    *os << excerptCase.name;
}

class ShareFormatsOfExcerpt : public testing::TestWithParam<ExcerptCase> {
  protected:
    std::string shared(ShareFormat format) const {
        const ExcerptCase& c = GetParam();
        // The braces fill the excerpt by position. The two offsets have the same type, so swapping
        // them would still compile.
        return shareExcerpt(format, {c.text, c.begin, c.end, c.afterMark}, "a.pb",
                            Vocabulary::builtIn());
    }
};

// The colours must come from the whole lines and be cut afterwards: "edureReturn" is no keyword
// when read alone, yet it is expected in the keyword colour because it is part of ProcedureReturn.
TEST_P(ShareFormatsOfExcerpt, IsThePartInThePageColours) {
    EXPECT_EQ(shared(ShareFormat::PlainText), GetParam().plain);
    EXPECT_EQ(shared(ShareFormat::BBCode), "[code]\n" + GetParam().plain + "\n[/code]\n");
    EXPECT_EQ(shared(ShareFormat::ColouredBBCode), GetParam().coloured + "\n");
}

// In the first row, offset 4 skips "Proc" and offset 25 stops after "EndPro", so both ends cut a
// keyword. Line breaks are treated differently at the two ends of a range: "\nc" keeps its leading
// LF, since it ends the empty rest of the line before, while "If a\n" loses its last one.
const ExcerptCase excerptCases[] = {
    {"InsideKeywordsAcrossLines", "ProcedureReturn x\n\tEndProcedure", 4, 25, false,
     "edureReturn x\n\tEndPro",
     "[color=#005050][b]edureReturn[/b][/color] x\n    [color=#005050][b]EndPro[/b][/color]"},
    // The rest of a string is no string of its own, nor is a ";" in it a comment.
    {"InsideAString", "Debug \"a ; b\" ; c", 7, 17, false, "a ; b\" ; c",
     "[color=#333333][i]a ; b\"[/i][/color] [color=#00ABAB]; c[/color]"},
    // A part that ends after a line break ends that line, as a source's last line break does.
    {"EndsAfterALineBreak", "If a\nb", 0, 5, false, "If a", "[color=#005050][b]If[/b][/color] a"},
    {"BeginsAtALineEnd", "ab\ncd", 2, 4, false, "\nc", "\nc"},
    // On the page the file's mark makes the first word another word.
    {"AfterTheMark", "If x", 0, 2, true, "If", "If"},
    {"WithoutAMark", "If x", 0, 2, false, "If", "[color=#005050][b]If[/b][/color]"},
    // U+FEFF in the text is a character, not a mark.
    {"BeginsWithZeroWidthNoBreakSpace",
     "\xEF\xBB\xBF"
     "a",
     0, 4, false,
     "\xEF\xBB\xBF"
     "a",
     "\xEF\xBB\xBF"
     "a"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShareFormatsOfExcerpt, testing::ValuesIn(excerptCases),
                         [](const auto& testCase) { return testCase.param.name; });

// Name and source are decoded separately: here the name is Windows-1252 and the source is UTF-8
// with a mark, and both must arrive as UTF-8 in one document.
TEST(ShareFormats, WebPageIsAnHtml5DocumentInUtf8HeadedByTheName) {
    const std::string page = shareText(ShareFormat::WebPage, "\xEF\xBB\xBF; \xC3\xA4\r\n",
                                       "Gr\xFC\xDF"
                                       "e & <Co>.pb",
                                       Vocabulary::builtIn());
    // The charset must be declared at the very start of the head, ahead of the title with its
    // non-ASCII letters.
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"))
        << page;
    // Searches the whole page, since the mark must not survive anywhere in it.
    EXPECT_EQ(page.find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_NE(page.find("<title>Gr\xC3\xBC\xC3\x9F"
                        "e &amp; &lt;Co&gt;.pb</title>"),
              std::string::npos);
    EXPECT_NE(page.find("<h1>Gr\xC3\xBC\xC3\x9F"
                        "e &amp; &lt;Co&gt;.pb</h1>"),
              std::string::npos);
    EXPECT_NE(page.find("body { font-family: 'Courier New', Courier, monospace; font-size: 12px; "
                        "color: #000000; background-color: #FFFFB4; }"),
              std::string::npos);
    EXPECT_NE(page.find(".keyword { color: #005050; font-weight: bold; }"), std::string::npos);
    EXPECT_NE(page.find("<pre>\n<span class=\"comment\">; \xC3\xA4</span>\n</pre>"),
              std::string::npos);
}

// The colours of the shared forms are the page's: read them from its style sheet.
TEST(ShareFormats, SpanStylesAreThoseOfThePageStyleSheet) {
    const TempFolder folder;
    // An empty source leaves the frame, so what is found below comes from the style sheet and not
    // from highlighted code.
    const std::string page = buildSourcePage(folder.write("a.pb", ""), Vocabulary::builtIn());
    EXPECT_NE(page.find("background-color: " + std::string(pageBackground) + ";"),
              std::string::npos);
    EXPECT_NE(page.find("body { \r\n      font-family: 'Courier New', Courier, mono;\r\n      "
                        "font-size: " +
                        std::to_string(pageFontPixels) + "px;\r\n      color: " +
                        std::string(spanStyleOf(SpanClass::Plain).colour) + "; "),
              std::string::npos);
    // Plain is absent because its colour stands in the body rule, checked just above.
    for (const SpanClass spanClass : {SpanClass::String, SpanClass::Comment, SpanClass::Constant,
                                      SpanClass::Keyword, SpanClass::BuiltinName}) {
        const SpanStyle style = spanStyleOf(spanClass);
        const std::size_t rule = page.find("." + std::string(spanClassName(spanClass)) + " {");
        // Must stop the test here: substr with npos as its start would throw.
        ASSERT_NE(rule, std::string::npos) << spanClassName(spanClass);
        // Cut off before the closing brace, so that a property of the next rule cannot satisfy the
        // checks.
        const std::string body = page.substr(rule, page.find('}', rule) - rule);
        EXPECT_NE(body.find("color: " + std::string(style.colour) + ";"), std::string::npos)
            << body;
        // Compares two truth values, so a bold rule fails for a style that is not bold just as a
        // missing one does for a style that is.
        EXPECT_EQ(body.find("font-weight: bold;") != std::string::npos, style.bold) << body;
        EXPECT_EQ(body.find("font-style: italic;") != std::string::npos, style.italic) << body;
    }
}

TEST(ShareFormats, FileThatCannotBeReadGivesItsReason) {
    const TempFolder folder;
    // Starts filled to show that a failed call empties it rather than leaving the old text behind.
    std::string text = "old";
    std::error_code error;
    EXPECT_FALSE(shareFile(ShareFormat::BBCode, (folder.path() / "missing.pb").string(),
                           Vocabulary::builtIn(), text, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(text, "");
    // The folder exists, so the reason must differ from that of the missing file.
    EXPECT_FALSE(
        shareFile(ShareFormat::BBCode, folder.path().string(), Vocabulary::builtIn(), text, error));
    EXPECT_EQ(error, std::errc::is_a_directory);
}

TEST(ShareFormats, FileIsHeadedByItsName) {
    const TempFolder folder;
    std::string text;
    std::error_code error;
    // The name holds the bytes FC and DF, which are not UTF-8, so the heading shows whether the
    // name is decoded; the folder's path must not appear in it.
    ASSERT_TRUE(shareFile(ShareFormat::WebPage, folder.write("Gr\xFC\xDF.pb", "If a\n"),
                          Vocabulary::builtIn(), text, error));
    EXPECT_NE(text.find("<h1>Gr\xC3\xBC\xC3\x9F.pb</h1>\n<pre>\n<span class=\"keyword\">If</span> "
                        "a\n</pre>"),
              std::string::npos)
        << text;
}

} // namespace
} // namespace quelltruhe

#include "highlight/LineHighlighter.h"

#include "highlight/Vocabulary.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quelltruhe {
namespace {

struct LineCase {
    std::string line;
    std::string expected;
    std::vector<std::string> listNames = {}; // lines of a "list.txt" added to the tables
};

void PrintTo(const LineCase& lineCase, std::ostream* os) {
    *os << '"' << lineCase.line << '"';
}

class LineHighlighterCase : public testing::TestWithParam<LineCase> {};

TEST_P(LineHighlighterCase, GivesTheExactFragment) {
    Vocabulary vocabulary = Vocabulary::builtIn();
    for (const std::string& name : GetParam().listNames)
        vocabulary.appendBuiltinName(name);
    EXPECT_EQ(highlightLine(GetParam().line, vocabulary), GetParam().expected);
}

const LineCase builtInVocabularyCases[] = {
    {"If x = 1", "<span class='keyword'>If</span> x = 1"},
    // case ignored for matching, kept in the text
    {"PROCEDURE Test()", "<span class='keyword'>PROCEDURE</span> Test()"},
    {"OpenWindow(0, 0, 0, 100, 100, \"T\")", "<span class='pbword'>OpenWindow</span>(0, 0, 0, 100, "
                                             "100, <span class='string'>&quot;T&quot;</span>)"},
    // constant at the end
    {"x = #PB_Any", "x = <span class='const'>#PB_Any</span>"},
    // constant ends before a separator
    {"#A+1", "<span class='const'>#A</span>+1"},
    {"#", "<span class='const'>#</span>"},
    // unclosed string runs to the end
    {"Debug \"abc", "<span class='keyword'>Debug</span> <span class='string'>&quot;abc</span>"},
    // comment after a string
    {"a$ = \"text\" ; c",
     "a$ = <span class='string'>&quot;text&quot;</span> <span class='comment'>; c</span>"},
    // the ";" lies inside the run after the word 1
    {"x = 1 ; note", "x = 1 ; note"},
    // the run ends on ";"
    {"x = 1 ;note", "x = 1 <span class='comment'>;note</span>"},
    // ";" directly after a word
    {"x = 1;note", "x = 1<span class='comment'>;note</span>"},
    {"  ; note", "  <span class='comment'>; note</span>"},
    {"EndIf ; done", "<span class='keyword'>EndIf</span> ; done"},
    // the keyword is not looked up
    {"EndIf;done", "EndIf<span class='comment'>;done</span>"},
    {"a & b ; c", "a &amp; b ; c"},
    {"a<b;", "a&lt;b<span class='comment'>;</span>"},
    {"If a<>b", "<span class='keyword'>If</span> a&lt;&gt;b"},
    // quotes escaped after the scan
    {"; say \"hi\"", "<span class='comment'>; say &quot;hi&quot;</span>"},
    {"x = \"a;b#c\"", "x = <span class='string'>&quot;a;b#c&quot;</span>"},
    {"a#b", "a<span class='const'>#b</span>"},
    // word after a string not looked up
    {"\"x\"Debug", "<span class='string'>&quot;x&quot;</span>Debug"},
    // word before a string not looked up
    {"Debug\"x\"", "Debug<span class='string'>&quot;x&quot;</span>"},
    // dollar suffix
    {"Left$(a, 2)", "Left$(a, 2)"},
    {"Procedure.s Test()", "<span class='keyword'>Procedure</span>.s Test()"},
    {"For i = 1 To 10 Step 2", "<span class='keyword'>For</span> i = 1 <span "
                               "class='keyword'>To</span> 10 <span class='keyword'>Step</span> 2"},
    // no vocabulary word has one letter
    {"a += -1", "a += -1"},
};

INSTANTIATE_TEST_SUITE_P(BuiltInVocabulary, LineHighlighterCase,
                         testing::ValuesIn(builtInVocabularyCases));

const LineCase furtherCases[] = {
    {"\tIf a", "    <span class='keyword'>If</span> a"},
    {"", ""},
    {"    ", "    "},
    // A one-character word is looked up, except at the very end of the line.
    {"b = a", "<span class='pbword'>b</span> = a", {"b"}},
    {"a = b", "a = b", {"b"}},
    {"a = myproc", "a = <span class='pbword'>myproc</span>", {"MyProc"}},
    // Keywords are asked first, whatever the list holds.
    {"if x", "<span class='keyword'>if</span> x", {"If"}},
    // Only a caller can hand over a carriage return; it ends a comment.
    {"; a\rb", "<span class='comment'>; a</span>\rb"},
    // Entities take part in words; only their ";" is kept from starting a comment.
    {"x &b y", "x &<span class='pbword'>amp;b</span> y", {"amp;b"}},
    {"x&;y", "x&amp;<span class='comment'>;y</span>"},
    // Accented capitals are lowered as Windows-1252 has them.
    {"\xC4rger x", "<span class='pbword'>\xC4rger</span> x", {"\xE4rger"}},
    // A ";" in the run after a looked-up word starts no comment; the text after it is words.
    {"If ; Debug x", "<span class='keyword'>If</span> ; <span class='keyword'>Debug</span> x"},
};

INSTANTIATE_TEST_SUITE_P(Further, LineHighlighterCase, testing::ValuesIn(furtherCases));

} // namespace
} // namespace quelltruhe

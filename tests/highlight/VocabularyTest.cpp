#include "highlight/Vocabulary.h"

#include "highlight/Text.h"
#include "tests/support/AsNormalUser.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace quelltruhe {
namespace {

std::size_t indexOf(const std::vector<std::string>& list, const std::string& word) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), word) - list.begin());
}

TEST(Vocabulary, BuiltInTablesInTheirOrder) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const auto& keywords = vocabulary.keywordList();
    const auto& names = vocabulary.builtinNameList();
    ASSERT_EQ(keywords.size(), 86u);
    ASSERT_EQ(names.size(), 1229u);
    EXPECT_EQ(keywords.front(), "and");
    EXPECT_EQ(keywords.back(), "xincludefile");
    EXPECT_EQ(names.front(), "abortftpfile");
    EXPECT_EQ(names.back(), "zoomsprite3d");
    // The tables are not strictly alphabetical; their order is kept as it is.
    EXPECT_LT(indexOf(keywords, "to"), indexOf(keywords, "threaded"));
    EXPECT_EQ(indexOf(names, "tan") + 1, indexOf(names, "clearstructure"));
    EXPECT_EQ(indexOf(names, "subsystem") + 1, indexOf(names, "tanh"));
}

TEST(Vocabulary, EntriesAreLowerCasedUniqueAndDisjoint) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const auto& keywords = vocabulary.keywordList();
    const auto& names = vocabulary.builtinNameList();
    std::set<std::string> all;
    for (const auto* list : {&keywords, &names}) {
        for (const std::string& entry : *list) {
            EXPECT_EQ(entry, lowerText(entry));
            EXPECT_TRUE(all.insert(entry).second) << entry << " stands twice";
        }
    }
}

TEST(Vocabulary, LookupsAnswerAsTheListsDo) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    for (const std::string& keyword : vocabulary.keywordList()) {
        EXPECT_TRUE(vocabulary.isKeyword(keyword)) << keyword;
        EXPECT_FALSE(vocabulary.isBuiltinName(keyword)) << keyword;
    }
    for (const std::string& name : vocabulary.builtinNameList()) {
        EXPECT_TRUE(vocabulary.isBuiltinName(name)) << name;
        EXPECT_FALSE(vocabulary.isKeyword(name)) << name;
    }
    // Callers pass lower-cased words; anything else is a different word.
    EXPECT_FALSE(vocabulary.isKeyword("If"));
    EXPECT_FALSE(vocabulary.isBuiltinName("OpenWindow"));
    EXPECT_FALSE(vocabulary.isBuiltinName("left$"));
    EXPECT_FALSE(vocabulary.isKeyword(""));
    EXPECT_FALSE(vocabulary.isBuiltinName(""));
}

// Words of every length up to the index's key length and past it, with every byte value of the
// code page in them, are found in any letter case.
TEST(Vocabulary, FindsWordsWithEveryByteInEveryCase) {
    for (const std::size_t length : {1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 40u}) {
        for (int value = 1; value < 256; ++value) {
            std::string word(length, 'Q');
            word[length / 2] = static_cast<char>(value);
            Vocabulary vocabulary;
            vocabulary.appendBuiltinName(word);
            const std::string what =
                std::to_string(value) + " in a word of " + std::to_string(length);
            EXPECT_EQ(vocabulary.kindOfWord(word), WordKind::BuiltinName) << what;
            EXPECT_EQ(vocabulary.kindOfWord(lowerText(word)), WordKind::BuiltinName) << what;
            EXPECT_TRUE(vocabulary.isBuiltinName(lowerText(word))) << what;
            std::string other = word;
            other[length / 2] = lowerChar(other[length / 2]) == 'z' ? 'y' : 'z';
            EXPECT_EQ(vocabulary.kindOfWord(other), WordKind::Other) << what;
            EXPECT_EQ(vocabulary.kindOfWord(word + "Q"), WordKind::Other) << what;
        }
    }
}

// A word's byte matches a key's byte exactly when both lower to the same: every pair of byte
// values, in the first and in the second half of the index's key.
TEST(Vocabulary, BytesMatchExactlyWhenTheyLowerAlike) {
    for (const std::size_t at : {1u, 20u}) {
        for (int key = 0; key < 256; ++key) {
            std::string entry(at + 2, 'Q');
            entry[at] = static_cast<char>(key);
            Vocabulary vocabulary;
            vocabulary.appendBuiltinName(entry);
            for (int value = 0; value < 256; ++value) {
                std::string word = entry;
                word[at] = static_cast<char>(value);
                const bool alike = lowerChar(word[at]) == lowerChar(entry[at]);
                ASSERT_EQ(vocabulary.kindOfWord(word),
                          alike ? WordKind::BuiltinName : WordKind::Other)
                    << "byte " << value << " against " << key << " at " << at;
            }
        }
    }
}

// The index sorts words by the low halves of their first bytes before it compares them; words
// alike in those are still told apart, whichever was added first.
TEST(Vocabulary, WordsAlikeInTheLowHalvesOfTheirBytes) {
    Vocabulary vocabulary;
    for (const char* name : {"abc", "qrs", "123"})
        vocabulary.appendBuiltinName(name);
    for (const char* name : {"ABC", "abc", "Qrs", "123"})
        EXPECT_EQ(vocabulary.kindOfWord(name), WordKind::BuiltinName) << name;
    for (const char* other : {"ars", "qbc", "!\"#", "a23", "abcq"})
        EXPECT_EQ(vocabulary.kindOfWord(other), WordKind::Other) << other;
}

class VocabularyListFile : public testing::Test {
  protected:
    TempFolder m_folder{TempFolder::Enter::Yes};
};

TEST_F(VocabularyListFile, MissingListGivesTheTablesOnly) {
    const Vocabulary vocabulary = loadVocabulary();
    EXPECT_EQ(vocabulary.keywordList().size(), 86u);
    EXPECT_EQ(vocabulary.builtinNameList().size(), 1229u);
}

TEST_F(VocabularyListFile, FolderOfThatNameIsIgnored) {
    std::filesystem::create_directory("list.txt");
    EXPECT_EQ(loadVocabulary().builtinNameList().size(), 1229u);
}

TEST_F(VocabularyListFile, LinesAreAppendedLowerCasedAsTheyStand) {
    m_folder.write("list.txt", "MyProc\r\n\r\n  spaced \nIf\n\xC4rger");
    const Vocabulary vocabulary = loadVocabulary();
    const auto& names = vocabulary.builtinNameList();
    ASSERT_EQ(names.size(), 1229u + 5);
    const std::vector<std::string> appended(names.end() - 5, names.end());
    EXPECT_EQ(appended, (std::vector<std::string>{"myproc", "", "  spaced ", "if", "\xE4rger"}));
    EXPECT_TRUE(vocabulary.isBuiltinName("myproc"));
    EXPECT_TRUE(vocabulary.isBuiltinName("  spaced "));
    // A keyword on the list joins the names too; the highlighter asks for keywords first.
    EXPECT_TRUE(vocabulary.isBuiltinName("if"));
    EXPECT_EQ(vocabulary.kindOfWord("IF"), WordKind::Keyword);
    EXPECT_EQ(vocabulary.kindOfWord("mYpROC"), WordKind::BuiltinName);
    EXPECT_EQ(vocabulary.kindOfWord("\xC4RGER"), WordKind::BuiltinName);
    EXPECT_EQ(vocabulary.kindOfWord("other"), WordKind::Other);
}

// Only before the first name: elsewhere the bytes are a name's, as every line is taken.
TEST_F(VocabularyListFile, ByteOrderMarkIsNoPartOfTheFirstName) {
    m_folder.write("list.txt", "\xEF\xBB\xBFMyProc\r\n\xEF\xBB\xBFZweite");
    const Vocabulary vocabulary = loadVocabulary();
    const auto& names = vocabulary.builtinNameList();
    const std::vector<std::string> appended(names.end() - 2, names.end());
    EXPECT_EQ(appended, (std::vector<std::string>{"myproc", "\xEF\xBB\xBFzweite"}));
}

// A missing list or a folder of its name is no failure; a list the user may not read is.
TEST_F(VocabularyListFile, AListThatCannotBeReadIsTold) {
    std::error_code error;
    EXPECT_EQ(loadVocabulary(listFileName, error).builtinNameList().size(), 1229u);
    EXPECT_FALSE(error) << error.message();
    std::filesystem::create_directory(listFileName);
    EXPECT_EQ(loadVocabulary(listFileName, error).builtinNameList().size(), 1229u);
    EXPECT_FALSE(error) << error.message();
    std::filesystem::remove(listFileName);
    m_folder.write(listFileName, "MyProc\r\n");
    ASSERT_EQ(::chmod(listFileName, 0200), 0);
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    const std::string answer = runAsNormalUser([] {
        std::error_code refused;
        const Vocabulary vocabulary = loadVocabulary(listFileName, refused);
        return refused == std::errc::permission_denied && !vocabulary.isBuiltinName("myproc")
                   ? std::string("told")
                   : "not told: " + refused.message();
    });
    EXPECT_EQ(answer, "told");
}

TEST_F(VocabularyListFile, OtherFileNameIsRead) {
    m_folder.write("words.txt", "Extra");
    EXPECT_TRUE(loadVocabulary("words.txt").isBuiltinName("extra"));
    EXPECT_FALSE(loadVocabulary().isBuiltinName("extra"));
}

// Far more names than the index starts with room for: each is still found, and nothing else.
TEST(Vocabulary, LongListFindsEveryName) {
    Vocabulary vocabulary = Vocabulary::builtIn();
    constexpr int names = 300000;
    for (int i = 0; i < names; ++i)
        vocabulary.appendBuiltinName("Name" + std::to_string(i));
    for (int i = 0; i < names; ++i)
        ASSERT_EQ(vocabulary.kindOfWord("nAME" + std::to_string(i)), WordKind::BuiltinName) << i;
    for (const int other : {-1, names, 10 * names})
        EXPECT_EQ(vocabulary.kindOfWord("Name" + std::to_string(other)), WordKind::Other) << other;
    EXPECT_EQ(vocabulary.kindOfWord("OpenWindow"), WordKind::BuiltinName);
    // A word already held takes the new list's flag beside its own.
    vocabulary.appendBuiltinName("EndIf");
    EXPECT_TRUE(vocabulary.isKeyword("endif"));
    EXPECT_TRUE(vocabulary.isBuiltinName("endif"));
}

TEST(Vocabulary, CopiesAndMovesOutliveTheOriginal) {
    auto original = std::make_unique<Vocabulary>(Vocabulary::builtIn());
    original->appendBuiltinName("Extra");
    Vocabulary copy = *original;
    Vocabulary moved = std::move(*original);
    original.reset();
    for (const Vocabulary* vocabulary : {&copy, &moved}) {
        EXPECT_TRUE(vocabulary->isKeyword("endif"));
        EXPECT_TRUE(vocabulary->isBuiltinName("extra"));
        EXPECT_TRUE(vocabulary->isBuiltinName("openwindow"));
    }
    copy.appendBuiltinName("OnlyInCopy");
    EXPECT_FALSE(moved.isBuiltinName("onlyincopy"));
}

} // namespace
} // namespace quelltruhe

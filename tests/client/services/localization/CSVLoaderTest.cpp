// The table format: separator, header columns found by containment, first occurrence wins, short lines.

#include "client/services/localization/CSVLoader.h"

#include <gtest/gtest.h>

#include <optional>

namespace Quillmere::Services {
namespace {

// One table text, one key to look up and the text expected from each language. An empty string
// means the entry exists with empty text, which is a different result from nullopt.
struct TableCase {
    const char* name;
    std::string table;
    std::string key;
    std::optional<std::string> english; // nullopt: no entry for that language
    std::optional<std::string> farsi;
};

// Uses find rather than operator[], which would insert an empty text and hide the difference
// between a missing and an empty entry.
std::optional<std::string> Lookup(const std::unordered_map<std::string, std::string>& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

class CSVTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(CSVTableTest, GivesEachLanguageItsColumn) {
    const TableCase& c = GetParam();
    CSVLoader loader;
    loader.LoadText(c.table);
    EXPECT_EQ(Lookup(loader.GetDictionaryValues("english"), c.key), c.english);
    EXPECT_EQ(Lookup(loader.GetDictionaryValues("farsi"), c.key), c.farsi);
}

// Ends with a line feed, so a case appends its rows directly.
const std::string header = "\"key\",\"english\",\"farsi\"\n";

// Fields are parted by the three characters "," and not by a bare comma or quote, so "Hello,
// world" and the quotes around hi stay inside their fields. A row may be shorter than the header:
// with only a key and one text, the second language has no entry. A header matches when it
// contains the language name, so "english old" would match too, but the earlier column wins. The
// header row is itself stored, hence key gives "english".
INSTANTIATE_TEST_SUITE_P(Format, CSVTableTest, ::testing::Values(
    TableCase{"CommaInsideText", header + "\"greet\",\"Hello, world\",\"سلام، دنیا\"\n", "greet", "Hello, world", "سلام، دنیا"},
    TableCase{"QuoteInsideText", header + "\"q\",\"say \"hi\" now\",\"x\"\n", "q", "say \"hi\" now", "x"},
    TableCase{"DuplicateKeyFirstWins", header + "\"k\",\"first\",\"اول\"\n\"k\",\"second\",\"دوم\"\n", "k", "first", "اول"},
    TableCase{"ShortLineOnlyFirstLanguage", header + "\"k\",\"only english\"\n", "k", "only english", std::nullopt},
    TableCase{"KeyOnlyLine", header + "\"k\"\n", "k", std::nullopt, std::nullopt},
    TableCase{"EmptyFieldsCount", header + "\"k\",\"\",\"فارسی\"\n", "k", "", "فارسی"},
    TableCase{"EmptyLastField", header + "\"k\",\"a\",\"\"\n", "k", "a", ""},
    TableCase{"CarriageReturnsRemoved", "\"key\",\"english\",\"farsi\"\r\n\"k\",\"a\",\"b\"\r\n", "k", "a", "b"},
    TableCase{"SurroundingWhiteSpaceTrimmed", header + "   \"k\",\"a\",\"b\"  \t\n", "k", "a", "b"},
    TableCase{"ColumnsInAnyOrder", "\"key\",\"farsi\",\"english\"\n\"k\",\"ف\",\"e\"\n", "k", "e", "ف"},
    TableCase{"HeaderFoundByContainment", "\"key\",\"text in english (UK)\",\"farsi text\"\n\"k\",\"e\",\"f\"\n", "k", "e", "f"},
    TableCase{"ContainmentIsCaseSensitive", "\"key\",\"English\",\"farsi\"\n\"k\",\"e\",\"f\"\n", "k", std::nullopt, "f"},
    TableCase{"FirstMatchingHeaderWins", "\"key\",\"english\",\"english old\",\"farsi\"\n\"k\",\"new\",\"old\",\"f\"\n", "k", "new", "f"},
    TableCase{"MissingColumnGivesNothing", "\"key\",\"english\"\n\"k\",\"e\",\"f\"\n", "k", "e", std::nullopt},
    TableCase{"HeaderIsAnEntryToo", header, "key", "english", "farsi"},
    TableCase{"LastLineWithoutLineFeed", header + "\"k\",\"a\",\"b\"", "k", "a", "b"},
    TableCase{"ByteOrderMarkIgnored", "\xEF\xBB\xBF" + header + "\"k\",\"a\",\"b\"\n", "k", "a", "b"},
    TableCase{"AtSignAndHashKeptRaw", header + "\"k\",\"a@b #\",\"c\"\n", "k", "a@b #", "c"}),
    [](const ::testing::TestParamInfo<TableCase>& param) { return std::string(param.param.name); });

TEST(CSVLoader, SplitsLinesAndFields) {
    CSVLoader loader;
    loader.LoadText(header + "\"a\",\"1\",\"2\"\n\n\"b\",\"3\",\"4\"\n");
    // Header, a, the blank line, b and the empty rest after the last line feed make five.
    ASSERT_EQ(loader.Lines.size(), 5u);
    // Only the outer quotes of a line are gone at this stage; the inner ones are still needed to
    // split it into a, 1 and 2.
    EXPECT_EQ(loader.Lines[1], "a\",\"1\",\"2");
    EXPECT_EQ(loader.LineFields[1], (std::vector<std::string>{"a", "1", "2"}));
    // A blank line keeps its place and holds one empty field, not none.
    EXPECT_EQ(loader.LineFields[2], (std::vector<std::string>{""}));
}

TEST(CSVLoader, EmptyOrMissingTableGivesEmptyDictionaries) {
    CSVLoader loader;
    loader.LoadText("");
    EXPECT_TRUE(loader.GetDictionaryValues("english").empty());
    // Both failing loads report false instead of throwing, and the dictionaries stay empty after
    // the first.
    EXPECT_FALSE(loader.LoadCSV("Localization/NoSuchTable"));
    EXPECT_TRUE(loader.GetDictionaryValues("farsi").empty());
    EXPECT_FALSE(loader.LoadCSV("../outside"));
}

TEST(CSVLoader, ReadsTheShippedTable) {
    CSVLoader loader;
    ASSERT_TRUE(loader.LoadCSV());
    auto english = loader.GetDictionaryValues("english");
    auto farsi = loader.GetDictionaryValues("farsi");
    // operator[] gives an empty text for a missing key, so both checks also fail when the row or
    // the column is absent.
    EXPECT_EQ(english["yes_button"], "Yes");
    EXPECT_FALSE(farsi["yes_button"].empty());
}

} // namespace
} // namespace Quillmere::Services

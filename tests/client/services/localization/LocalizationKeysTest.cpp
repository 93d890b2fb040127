// Every literal key the client passes to the localisation calls must have a text in both languages.
// The scan covers the client and app folders as they stand, so keys added later are checked too.

#include "KeyScanner.h"
#include "client/services/localization/CSVLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace Quillmere::Services::Testing {
namespace {

// One snippet of source and the keys the scanner must find in it. An empty list means the snippet
// only looks like a use and nothing may be reported.
struct ScanCase {
    const char* name;
    const char* source;
    std::vector<std::string> keys;
};

class KeyScannerTest : public ::testing::TestWithParam<ScanCase> {};

// The vectors are compared whole, so a key found twice, in another order or in excess fails just
// like a missing one. The file name passed here has no part in the result.
TEST_P(KeyScannerTest, FindsExactlyTheLiteralKeys) {
    std::vector<std::string> found;
    for (const KeyUse& use : ScanSource(GetParam().source, "case.cpp"))
        found.push_back(use.Key);
    EXPECT_EQ(found, GetParam().keys);
}

// Snippets that themselves contain a parenthesis followed by a quote need the R"x( )x" delimiter,
// since a plain raw string would end there. CommentsIgnored is an ordinary literal because its
// line comment needs a real newline to end before the live call. The names become test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sources, KeyScannerTest, ::testing::Values(
    ScanCase{"SetKeyFirstArgumentOnly", R"(label->SetKey("booster_ad_timer", {"3", "10"});)", {"booster_ad_timer"}},
    ScanCase{"KeyTrimmedOfNothing", R"(title.SetKey( "a_key" );)", {"a_key"}},
    ScanCase{"VariableKeyIgnored", R"(label->SetKey(key, {});)", {}},
    ScanCase{"LookupWithLanguage", R"(LocalizationManager::GetLocalizedValue("gamename", LocalizedLanguage::Farsi))", {"gamename"}},
    ScanCase{"QuestionWithCustomLabels",
        R"(d->ShowMessageWithOkNoButtons("dialog_popup_quit_game", "quit_game_leave_button", "quit_game_stay_button", Quit, nullptr, {});)",
        {"dialog_popup_quit_game", "quit_game_leave_button", "quit_game_stay_button"}},
    ScanCase{"QuestionWithActionOnly", R"(d->ShowMessageWithOkNoButtons("gameplay_resign_text", [this] { Resign("x"); }, {});)",
        {"gameplay_resign_text"}},
    ScanCase{"NestedCallsInsideArguments", R"(d->ShowMessageWithCloseButton("k1", [&]() { label.SetKey("k2", {}); }, {});)", {"k1", "k2"}},
    ScanCase{"CommentsIgnored", "// SetKey(\"commented\")\n/* SetKey(\"block\") */ SetKey(\"live\");", {"live"}},
    ScanCase{"KeyInsideAStringIgnored", R"x(Log::Debug("SetKey(\"not_a_call\")");)x", {}},
    ScanCase{"RawStringKey", R"x(SetKey(R"(raw_key)");)x", {"raw_key"}},
    ScanCase{"AdjacentLiteralsJoin", R"(SetKey("split_" "key");)", {"split_key"}},
    ScanCase{"MarkedKeyInData", R"(constexpr auto body = LocalizationKey("localnotif_wheel");)", {"localnotif_wheel"}},
    ScanCase{"KeyFieldAssignment", R"(timer->remainingTimeLocalizeKey = "wheel_of_fortune_timer";)", {"wheel_of_fortune_timer"}},
    ScanCase{"KeyFieldComparisonIgnored", R"(if (okButtonKey == "x") {})", {}},
    ScanCase{"TimerInitialize", R"(freeBoosterTimer->Initialize(end, [] {}, "booster_next_free");)", {"booster_next_free"}},
    ScanCase{"OtherInitializeIgnored", R"(popup->Initialize(10, rewards, "not_a_key");)", {}},
    ScanCase{"TimerReachedThroughACall",
        R"(view->GetComponent<Account::Timer>()->Initialize(end, nullptr, "booster_ad_timer");)", {"booster_ad_timer"}},
    ScanCase{"TimerInAList", R"(if (ok) cards[i].freeTimer->Initialize(end, [] {}, "booster_next_free");)", {"booster_next_free"}},
    ScanCase{"TimerOnlyInAnEarlierStatement", R"(timer = nullptr; popup.Initialize(1, 2, "not_a_key");)", {}},
    ScanCase{"DigitSeparatorIsNotACharLiteral", R"(int n = 1'000; SetKey("after_number");)", {"after_number"}},
    ScanCase{"DeclarationWithoutLiteralIgnored", R"(void SetKey(const std::string& key, const std::vector<std::string>& replaceStrings);)", {}},
    ScanCase{"ConstantOfTheSameFile",
        R"(constexpr const char* ErrorText = "dialog_popup_connection_error"; void F() { d->ShowMessageWithCloseButton(ErrorText, [] {}); })",
        {"dialog_popup_connection_error"}},
    ScanCase{"QualifiedConstant",
        R"(struct M { static constexpr std::string_view Title = "gamename"; }; auto t = GetLocalizedValue(M::Title);)", {"gamename"}},
    ScanCase{"ReassignedVariableIsNoConstant", R"(void F() { std::string k; k = "not_a_key"; label.SetKey(k); })", {}},
    ScanCase{"ConstantDeclaredTwiceIsNotGuessed",
        R"(const char* k = "first"; void F() { const char* k = "second"; SetKey(k); })", {}},
    ScanCase{"LayoutLabelAndButtonMakers",
        R"(KeyText(window, "Title", rect, 52, "policy_title"); TextButton(window, "Ok", rect, "policy_ok", [] {});)",
        {"policy_title", "policy_ok"}},
    ScanCase{"ViewKeyAssignedDirectly", R"(node->AddComponent<Localize>()->LocalizedString.key = "loading_text";)", {"loading_text"}},
    ScanCase{"OtherMemberNamedKeyIgnored", R"(entry.key = "ServerIP";)", {}}),
    [](const ::testing::TestParamInfo<ScanCase>& param) { return std::string(param.param.name); });

// Twice gets "a" from one file and "c" from another, so it has no single value and SetKey(Twice)
// gives no use. SignedInKey has one value and resolves although ui.cpp never declares it. That
// leaves one use from two calls.
TEST(KeyScanner, ResolvesAConstantDeclaredInAnotherFile) {
    Constants shared;
    CollectConstants(R"(class Manager { static constexpr const char* SignedInKey = "dialog_signed_in"; };)", shared);
    CollectConstants(R"(constexpr const char* Twice = "a"; constexpr const char* Twice2 = "b";)", shared);
    CollectConstants(R"(constexpr const char* Twice = "c";)", shared);
    // The shared constants are the third argument. The cases above leave it out and resolve only
    // names declared in the scanned text itself.
    const auto uses = ScanSource("d->ShowMessageWithCloseButton(SignedInKey, nullptr, {});\nSetKey(Twice);", "ui.cpp", shared);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].Key, "dialog_signed_in");
    // The call text also names the constant, so a failure can be traced when the key's literal
    // stands in another file.
    EXPECT_EQ(uses[0].Call, "ShowMessageWithCloseButton through SignedInKey");
}

TEST(KeyScanner, ReportsTheLineOfEachKey) {
    const auto uses = ScanSource("a();\n\nb.SetKey(\n  \"k\");\n", "f.cpp");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].Line, 4);
    EXPECT_EQ(uses[0].Call, "SetKey");
}

// The root is taken as the folder that holds the assets folder. The macro must not end in a slash,
// because parent_path would then only strip the slash and return the assets folder itself.
std::string RepositoryRoot() { return std::filesystem::path(QUILLMERE_ASSETS_DIR).parent_path().string(); }

// Reads the bytes as they are, without newline translation. A file that cannot be opened gives an
// empty string, and so adds no constants and no keys instead of failing the test.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LocalizationTable, HasBothTextsForEveryKeyTheClientUses) {
    CSVLoader loader;
    // An assertion that stops the test, because without a table every key would be reported as
    // missing and hide the real cause.
    ASSERT_TRUE(loader.LoadCSV()) << "the shipped table could not be read";
    const auto english = loader.GetDictionaryValues("english");
    const auto farsi = loader.GetDictionaryValues("farsi");

    // Each entry is a path relative to the root and the file's text. The texts are kept because
    // they are gone through twice, first for constants and then for keys.
    std::vector<std::pair<std::string, std::string>> sources;
    for (const char* folder : {"client", "app"})
        for (const std::string& file : SourceFilesUnder(RepositoryRoot() + "/" + folder))
            sources.emplace_back(std::filesystem::relative(file, RepositoryRoot()).string(), ReadFile(file));
    // Keys kept in constants are often declared in a header and passed in the source file beside it.
    Constants constants;
    // This pass must end before any scanning starts. A file early in the list may use a constant
    // declared in a later one, and a name with two different values is only known to be ambiguous
    // once all the files are read.
    for (const auto& [file, text] : sources)
        CollectConstants(text, constants);
    // Uses keep their duplicates, so a key without a text is reported at every place that passes
    // it.
    std::vector<KeyUse> uses;
    for (const auto& [file, text] : sources) {
        auto found = ScanSource(text, file, constants);
        uses.insert(uses.end(), found.begin(), found.end());
    }

    // The distinct keys serve only the check at the end that the scan found the keys known to be
    // there.
    std::set<std::string> keys;
    for (const KeyUse& use : uses)
        keys.insert(use.Key);
    // These checks do not stop at the first failure, so one run lists all the keys that lack a
    // text, with file and line.
    for (const KeyUse& use : uses) {
        const auto en = english.find(use.Key);
        const auto fa = farsi.find(use.Key);
        // A row whose English field is empty counts as missing too. Finding the key alone is not
        // enough, since an empty text leaves a label unchanged.
        EXPECT_TRUE(en != english.end() && !en->second.empty())
            << use.File << ":" << use.Line << ": " << use.Call << " uses \"" << use.Key << "\" without an English text";
        EXPECT_TRUE(fa != farsi.end() && !fa->second.empty())
            << use.File << ":" << use.Line << ": " << use.Call << " uses \"" << use.Key << "\" without a Farsi text";
    }

    // These keys live in the scanned folders (the dialog's own, and the notifications' title and bodies);
    // not finding one means the scan itself misses a way keys are passed.
    for (const char* own : {"dialog_popup_quit_game", "quit_game_leave_button", "quit_game_stay_button", "yes_button",
             "no_button", "dialog_popup_server_error", "gamename", "localnotif_remind1", "localnotif_remind2",
             "localnotif_wheel", "localnotif_booster_remind", "localnotif_booster_free"})
        EXPECT_TRUE(keys.contains(own)) << "the scan missed \"" << own << "\"";
}

} // namespace
} // namespace Quillmere::Services::Testing

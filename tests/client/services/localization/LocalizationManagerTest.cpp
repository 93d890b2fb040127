// The current language from the stored preference, its persistence, and lookups without fallback.

#include "LocalizationFixture.h"
#include "client/services/localization/MultiKeyDictionary.h"
#include "engine/scene/Screens.h"

namespace Quillmere::Services::Testing {
namespace {

// A stored preference and the language a new manager must take from it.
struct StoredLanguageCase {
    const char* stored; // nullptr: nothing stored
    LocalizedLanguage expected;
};

class StoredLanguageTest : public LocalizationTest, public ::testing::WithParamInterface<StoredLanguageCase> {};

// The preference has to be written before the manager is created, because that is when it is read.
// A null pointer skips the write, which tests a device with no stored choice, as distinct from the
// stored empty string.
TEST_P(StoredLanguageTest, PicksTheLanguageWhenCreated) {
    if (GetParam().stored)
        Engine::Preferences::Shared().SetString("Language", GetParam().stored);
    CreateManager();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), GetParam().expected);
}

// The name must match exactly. A different case, as in "english", or a trailing space is not
// recognised, and everything unrecognised ends in Farsi, the default.
INSTANTIATE_TEST_SUITE_P(Preference, StoredLanguageTest, ::testing::Values(
    StoredLanguageCase{nullptr, LocalizedLanguage::Farsi},
    StoredLanguageCase{"English", LocalizedLanguage::English},
    StoredLanguageCase{"Farsi", LocalizedLanguage::Farsi},
    StoredLanguageCase{"english", LocalizedLanguage::Farsi},
    StoredLanguageCase{"English ", LocalizedLanguage::Farsi},
    StoredLanguageCase{"", LocalizedLanguage::Farsi}));

// The lookup passes no language, so it goes through the current one, which is Farsi when nothing
// is stored.
TEST_F(LocalizationTest, NoStoredLanguageLooksUpFarsi) {
    CreateManager();
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("title"), "عنوان");
}

// The names written here are the same ones StoredLanguageTest reads back, so a choice lasts into
// the next start. The lookup between them shows that the change also takes effect at once.
TEST_F(LocalizationTest, SetLanguageStoresItsName) {
    LocalizationManager* manager = CreateManager();
    manager->SetLanguage(LocalizedLanguage::English);
    EXPECT_EQ(Engine::Preferences::Shared().GetString("Language"), "English");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("title"), "Title");
    manager->SetLanguage(LocalizedLanguage::Farsi);
    EXPECT_EQ(Engine::Preferences::Shared().GetString("Language"), "Farsi");
}

// Creating a second manager does not replace the instance, yet it reads the preference again and
// so changes the current language for both. The language is therefore shared and not held by one
// manager.
TEST_F(LocalizationTest, FirstManagerStaysTheInstanceAndEveryOneReadsThePreference) {
    LocalizationManager* first = CreateManager();
    Engine::Preferences::Shared().SetString("Language", "English");
    LocalizationManager* second = CreateManager();
    EXPECT_EQ(LocalizationManager::Instance(), first);
    EXPECT_NE(second, first);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), LocalizedLanguage::English);
    Engine::Node::Destroy(first->GetNode());
    // The instance is checked after a frame has passed since Destroy. It then becomes null and
    // does not move on to the second manager, which still exists.
    world.StepFrame();
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
}

// The manager starts as a child of the loading screen's root and must end up under the persistent
// root. Otherwise the switch to MainMenu would destroy it together with its font settings.
TEST_F(LocalizationTest, AManagerPlacedOnAScreenSurvivesTheSwitch) {
    LocalizationManager* placed = nullptr;
    // This function runs when the screen loads, not when it is registered, so placed is still null
    // until the frames below have been stepped.
    Engine::Screens::Register("Loading", [&placed](Engine::Node& root) {
        placed = root.CreateChild("LocalizationManager")->AddComponent<LocalizationManager>();
        // The font name marks this object. Finding it again after the switch shows that the
        // manager kept its settings.
        placed->EnglishFontAssetDetails.FontAsset = "NotoSans";
    });
    Engine::Screens::Register("MainMenu", [](Engine::Node& root) { root.CreateChild("Lobby"); });
    Engine::Screens::Load("Loading");
    world.StepFrames(2);
    ASSERT_NE(placed, nullptr);
    Engine::Screens::Load("MainMenu");
    world.StepFrames(2);

    ASSERT_EQ(LocalizationManager::Instance(), placed);
    EXPECT_TRUE(placed->GetNode()->IsDescendantOf(world->PersistentRoot()));
    EXPECT_EQ(placed->FontDetailsFor(LocalizedLanguage::English).FontAsset, "NotoSans");
}

// No manager is created here, so lookups with a given language work without one, and the first of
// them loads the table. A key without a Farsi text, an unknown key and a language value outside
// the enum all give an empty string.
TEST_F(LocalizationTest, LookupsLoadOnceAndNeverFallBack) {
    EXPECT_FALSE(LocalizationManager::IsInitialized());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("only_english", LocalizedLanguage::English), "English only");
    EXPECT_TRUE(LocalizationManager::IsInitialized());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("only_english", LocalizedLanguage::Farsi), "");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("missing", LocalizedLanguage::English), "");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("title", static_cast<LocalizedLanguage>(7)), "");
}

// The same object is read under both languages, so value() must look the text up on each call and
// not keep the first result.
TEST_F(LocalizationTest, LocalizedStringReadsTheCurrentLanguage) {
    LocalizationManager* manager = CreateManager();
    LocalizedString text{"title"};
    manager->SetLanguage(LocalizedLanguage::English);
    EXPECT_EQ(text.value(), "Title");
    manager->SetLanguage(LocalizedLanguage::Farsi);
    EXPECT_EQ(text.value(), "عنوان");
}

// This test has no fixture and so resets the manager's shared state itself, before its lookups and
// again afterwards, so that later tests do not inherit what it loaded.
TEST(LocalizationManagerTable, ShippedTableHasBothLanguages) {
    LocalizationManager::ResetForTests();
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("yes_button", LocalizedLanguage::English), "Yes");
    EXPECT_FALSE(LocalizationManager::GetLocalizedValue("yes_button", LocalizedLanguage::Farsi).empty());
    LocalizationManager::ResetForTests();
}

// Indexing adds the outer key even when it is only read. After ["a"][1] = "one" and a look at
// ["b"], the size is 2 although "b" holds nothing. Code that only asks must use ContainsKey.
TEST(MultiKeyDictionary, IndexingCreatesAndContainsKeyDoesNot) {
    MultiKeyDictionary<std::string, int, std::string> dictionary;
    EXPECT_FALSE(dictionary.ContainsKey("a", 1));
    EXPECT_TRUE(dictionary.empty());
    dictionary["a"][1] = "one";
    EXPECT_TRUE(dictionary.ContainsKey("a", 1));
    EXPECT_FALSE(dictionary.ContainsKey("a", 2));
    EXPECT_TRUE(dictionary["b"].empty());
    EXPECT_TRUE(dictionary.ContainsKey("b"));
    EXPECT_EQ(dictionary.size(), 2u);
}

} // namespace
} // namespace Quillmere::Services::Testing

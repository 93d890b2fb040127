/*
 * Keeps the language and both text dictionaries in one static state, so lookups work with no
 * manager alive and the texts outlast any manager. The first lookup loads the table and fills both
 * dictionaries together, which is why a later language change needs no reload. A manager's Awake
 * reads the stored language into that state; until then Farsi applies. The state has no lock.
 */
#include "client/services/localization/LocalizationManager.h"

#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/scene/World.h"

#include <optional>

namespace Quillmere::Services {

namespace {

struct State {
    LocalizedLanguage currentLanguage = LocalizedLanguage::Farsi;
    bool isInitialized = false;
    std::unique_ptr<CSVLoader> csvLoader;
    std::unordered_map<std::string, std::string> localizedFarsiTexts;
    std::unordered_map<std::string, std::string> localizedEnglishTexts;
    // Table text that Initialize prefers to the resource; an empty string still counts as
    // injected, since only presence is tested.
    std::optional<std::string> injectedTable;
};

State& Shared() {
    static State state;
    return state;
}

std::string Find(const std::unordered_map<std::string, std::string>& texts, std::string_view key) {
    // This map has no transparent hash, so the lookup needs a real string.
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string() : it->second;
}

} // namespace

LocalizedLanguage LocalizationManager::CurrentLanguage() { return Shared().currentLanguage; }

bool LocalizationManager::IsInitialized() { return Shared().isInitialized; }

void LocalizationManager::Awake() {
    Slot::Register(this);
    ReadLanguagePreference();
}

void LocalizationManager::Start() {
    // Moved here rather than in Awake, which may run while the screen's tree is being walked.
    Engine::World* world = GetWorld();
    // A node already under the persistent root, directly or through a parent, stays where it is in
    // the tree.
    if (world && !GetNode()->IsDescendantOf(world->PersistentRoot()))
        world->MakePersistent(GetNode());
}

void LocalizationManager::OnDestroy() {
    Slot::Clear(this);
}

void LocalizationManager::ReadLanguagePreference() {
    // Only the exact text "English" selects English; anything else, or nothing stored, means Farsi.
    const std::string stored = Engine::Preferences::Shared().GetString(LanguagePreferenceKey);
    Shared().currentLanguage = stored == LanguageName(LocalizedLanguage::English) ? LocalizedLanguage::English
                                                                                   : LocalizedLanguage::Farsi;
}

void LocalizationManager::SetLanguage(LocalizedLanguage language) {
    // An enum value cast from some other number is dropped before it can reach the state or the
    // preferences.
    if (language != LocalizedLanguage::English && language != LocalizedLanguage::Farsi)
        return;
    Shared().currentLanguage = language;
    if (!Engine::Preferences::Shared().SetString(LanguagePreferenceKey, LanguageName(language)))
        Log::Warning("The language could not be stored; it applies to this session only");
}

void LocalizationManager::Initialize() {
    State& state = Shared();
    state.csvLoader = std::make_unique<CSVLoader>();
    if (state.injectedTable)
        state.csvLoader->LoadText(*state.injectedTable);
    else
        state.csvLoader->LoadCSV();
    UpdateDictionaries();
    // Set even when the table could not be read: lookups then give empty texts instead of trying
    // the resource again each time.
    state.isInitialized = true;
}

void LocalizationManager::UpdateDictionaries() {
    State& state = Shared();
    // Before Initialize there is no table to read, and the dictionaries stay as they are.
    if (!state.csvLoader)
        return;
    state.localizedFarsiTexts = state.csvLoader->GetDictionaryValues(LanguageColumnName(LocalizedLanguage::Farsi));
    state.localizedEnglishTexts = state.csvLoader->GetDictionaryValues(LanguageColumnName(LocalizedLanguage::English));
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) {
    return GetLocalizedValue(key, CurrentLanguage());
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key, LocalizedLanguage language) {
    if (!Shared().isInitialized)
        Initialize();
    switch (language) {
    case LocalizedLanguage::Farsi: return Find(Shared().localizedFarsiTexts, key);
    case LocalizedLanguage::English: return Find(Shared().localizedEnglishTexts, key);
    }
    // Reached only by a value outside the enum; it gets the same empty text as a missing key.
    return {};
}

const FontAssetDetails& LocalizationManager::FontDetailsFor(LocalizedLanguage language) const {
    return language == LocalizedLanguage::English ? EnglishFontAssetDetails : FarsiFontAssetDetails;
}

void LocalizationManager::ResetForTests() {
    State& state = Shared();
    state.isInitialized = false;
    state.csvLoader.reset();
    state.localizedFarsiTexts.clear();
    state.localizedEnglishTexts.clear();
    state.injectedTable.reset();
    state.currentLanguage = LocalizedLanguage::Farsi;
}

void LocalizationManager::UseTableTextForTests(std::string text) {
    // The reset must come first, because it also drops an injected table.
    ResetForTests();
    Shared().injectedTable = std::move(text);
}

} // namespace Quillmere::Services

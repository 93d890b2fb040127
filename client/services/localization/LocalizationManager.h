#pragma once
// The process-wide localisation service: the current language (persisted as "Language"), the two text
// dictionaries loaded lazily from the table, and the fonts and outline materials of each language.
// Every manager survives screen switches: one created on a screen moves to the persistent root at its
// first frame.

#include "client/services/localization/CSVLoader.h"
#include "client/services/localization/FontAssetDetails.h"
#include "client/services/localization/LocalizedLanguage.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quillmere::Services {

class LocalizationManager : public Engine::Component {
public:
    static constexpr const char* LanguagePreferenceKey = "Language";

    // The first manager created; null when none lives.
    using Slot = Engine::SingletonSlot<LocalizationManager, Engine::SingletonPolicy::KeepFirstIgnoreLater>;
    static LocalizationManager* Instance() { return Slot::Instance(); }

    static LocalizedLanguage CurrentLanguage();
    // The text of `key` in the current language, or in `language`; empty when the key has none there.
    static std::string GetLocalizedValue(std::string_view key);
    static std::string GetLocalizedValue(std::string_view key, LocalizedLanguage language);

    // Sets the current language and stores it. Labels already shown keep their text.
    void SetLanguage(LocalizedLanguage language);

    // Loading, done by the first lookup.
    static bool IsInitialized();
    static void Initialize();
    static void UpdateDictionaries();

    // The fonts and materials of a language, or of the current one.
    const FontAssetDetails& FontDetailsFor(LocalizedLanguage language) const;

    // Forgets the loaded dictionaries (and an injected table) so that the next lookup loads again.
    static void ResetForTests();
    // Makes the next load read this text instead of the shipped table.
    static void UseTableTextForTests(std::string text);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    FontAssetDetails EnglishFontAssetDetails;
    FontAssetDetails FarsiFontAssetDetails;

private:
    static void ReadLanguagePreference();
};

} // namespace Quillmere::Services

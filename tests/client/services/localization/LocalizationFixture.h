/*
 * Gives each localisation test cleared preferences and a known table, and resets the manager's
 * shared state afterwards. SetUp creates neither a manager nor labels: a test builds them with
 * CreateManager and CreateLabel, in the order it wants to examine. A derived fixture that
 * overrides SetUp or TearDown must call these.
 */
#pragma once
// A headless world with a localisation manager on a small table of known texts.

#include "client/services/localization/Localize.h"
#include "client/services/localization/LocalizationManager.h"
#include "engine/support/Preferences.h"
#include "engine/ui/TextLabel.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace Quillmere::Services::Testing {

// The last two rows differ on purpose: only_english has no Farsi field, while empty_farsi has one
// that is empty.
inline const char* SmallTable =
    "\"key\",\"english\",\"farsi\"\n"
    "\"title\",\"Title\",\"عنوان\"\n"
    "\"two_values\",\"# of #\",\"# از #\"\n"
    "\"one_value\",\"Signed in as #\",\"وارد شدید: #\"\n"
    "\"lines\",\"first@second\",\"اول@دوم\"\n"
    "\"only_english\",\"English only\"\n"
    "\"empty_farsi\",\"Has English\",\"\"\n";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Preferences::Shared().DeleteAll();
        LocalizationManager::UseTableTextForTests(SmallTable);
    }
    void TearDown() override { LocalizationManager::ResetForTests(); }

    // A manager as the loading screen places it, with distinct fonts and materials per language.
    LocalizationManager* CreateManager() {
        Engine::Node* node = world->PersistentRoot().CreateChild("LocalizationManager");
        auto* manager = node->AddComponent<LocalizationManager>();
        manager->EnglishFontAssetDetails = {"NotoSans", {"NotoSans Plain", "NotoSans Black Outline"}};
        manager->FarsiFontAssetDetails = {"NotoSansArabic", {"NotoSansArabic Plain", "NotoSansArabic Black Outline"}};
        return manager;
    }

    // Plain pointers to objects made in world; they must not outlive the fixture.
    struct Element {
        Engine::Node* Node;
        Engine::TextLabel* Label;
        Localize* Localizer;
    };

    Element CreateLabel(const std::string& key = {}, Engine::Node* parent = nullptr) {
        Engine::Node* node = (parent ? parent : &world.Root())->CreateChild("Label");
        node->Rect() = Engine::RectTransform::Centered({300, 80}, {10, 20});
        // This text is in no table row, so a label that was never localised can be recognised.
        auto* label = node->AddComponent<Engine::TextLabel>("laid out");
        auto* localize = node->AddComponent<Localize>();
        localize->LocalizedString.key = key;
        return {node, label, localize};
    }

    // Destroyed with the fixture, after TearDown, so nodes still exist while the manager is reset.
    Engine::Testing::HeadlessWorld world;
};

} // namespace Quillmere::Services::Testing

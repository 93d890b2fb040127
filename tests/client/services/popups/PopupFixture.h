/*
 * Builds a small scene around a dialog and steps it by hand, so popup behaviour can be checked
 * frame by frame. SetUp stores the language first, then creates the localization component, the
 * back-key manager and the dialog, and runs one frame before the test body. Test popups add their
 * names to one shared list, the footer counts its own presses, and the captured log holds the
 * trace lines; together they show who handled a key.
 */
#pragma once
// A headless screen with the shipped table in English, a back-key manager and the built dialog.

#include "client/services/localization/LocalizationManager.h"
#include "client/services/popups/BackButtonConsumer.h"
#include "client/services/popups/BackButtonManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/services/popups/Popup.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Application.h"
#include "engine/ui/Button.h"
#include "engine/scene/DrawLayer.h"
#include "engine/input/Input.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "engine/ui/TextLabel.h"
#include "engine/testing/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmere::Services::Testing {

// A popup that notes when the back key reaches it.
class RecordingPopup : public Popup {
public:
    explicit RecordingPopup(std::vector<std::string>* backLog) : backLog(backLog) {}
    void OnBackButtonClick() override {
        backLog->push_back(GetNode()->Name());
        Popup::OnBackButtonClick();
    }

private:
    std::vector<std::string>* backLog;
};

class Footer : public BackButtonConsumer {
public:
    bool OnBackButtonClick() override {
        ++presses;
        // The press is counted even when it is declined, so presses 1 with consumes false means
        // the footer was asked, and presses 0 means it was not.
        return consumes;
    }
    bool consumes = false;
    int presses = 0;
};

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are shared by the whole process. Wiping them after the next line would
        // delete the language again.
        Engine::Preferences::Shared().DeleteAll();
        Engine::Preferences::Shared().SetString("Language", "English");
        LocalizationManager::ResetForTests();
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<LocalizationManager>();
        backButtons = world.Root().CreateChild("BackButtonManager")->AddComponent<BackButtonManager>();
        backButtons->SetMenuFooterManager(&footer);
        dialog = Ui::DialogPopupLayout::Build(&world.Root());
        Log::EnableTrace(true);
        world.StepFrame();
    }

    void TearDown() override {
        Log::EnableTrace(false);
        LocalizationManager::ResetForTests();
    }

    // A popup with its own draw layer, shown, without a closing animation.
    RecordingPopup* AddPopup(const std::string& name, int sortingOrder) {
        Engine::Node* node = world.Root().CreateChild(name);
        node->AddComponent<Engine::DrawLayer>(sortingOrder);
        return node->AddComponent<RecordingPopup>(&backLog);
    }

    void PressBack() {
        Engine::Input::PressBack();
        world.StepFrame();
    }

    Engine::Node* Part(const char* path) const { return dialog->GetNode()->Find(path); }
    // Like the helpers below, this uses the found node without a check, so the path must name an
    // existing part.
    bool Shown(const char* path) const { return Part(path)->ActiveInHierarchy(); }
    std::string Text(const char* path) const { return Part(path)->GetComponent<Engine::TextLabel>()->Text(); }
    std::string ButtonLabel(const char* path) const {
        return Part(path)->Find("Label")->GetComponent<Engine::TextLabel>()->Text();
    }
    void Press(const char* path) { Part(path)->GetComponent<Engine::Button>()->Click(); }
    // Steps a little past the animation's length, so rounding in the frame steps can't leave it
    // just short of its end.
    void FinishAnimations() { world.StepSeconds(Ui::DialogPopupLayout::DialogAnimationSeconds + 0.05); }
    // The trace lines since the fixture was set up ("dialog <key>", "connection-lost on").
    std::vector<std::string> Traces() const { return log.Lines(Log::Level::Trace); }

    // Declared first, so it is built before the world and destroyed after it.
    TestSupport::LogCapture log;
    Engine::Testing::HeadlessWorld world;
    Footer footer;
    BackButtonManager* backButtons = nullptr;
    DialogPopupManager* dialog = nullptr;
    std::vector<std::string> backLog;
};

} // namespace Quillmere::Services::Testing

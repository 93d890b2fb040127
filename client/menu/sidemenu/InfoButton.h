#pragma once
// A small "i" button that shows a localised hint in a bubble for two seconds; presses while the hint is
// up are ignored.

#include "engine/scene/Component.h"

#include <string>

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Menu {

class InfoButton : public Engine::Component {
public:
    static constexpr float activationTime = 2;
    static constexpr const char* ActivateFlag = "Activate";

    struct Views {
        Engine::Node* Bubble = nullptr;
        Engine::Animator* BubbleAnimator = nullptr;
        Services::Localize* HintLabel = nullptr;
    };

    InfoButton() = default;
    InfoButton(const InfoButton& other) = default;

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "InfoButton");
        views = value;
    }

    void Initialize(const std::string& localizationKey) { infoTextKey = localizationKey; }
    // Bound to the button.
    void OnButtonClick();

    bool IsActivated() const { return isActivated; }

    void Awake() override;
    static constexpr auto ReferenceFields() { return Engine::References<&InfoButton::views>{}; }

    std::string infoTextKey;

private:
    void Deactivate();

    Views views;
    bool isActivated = false;
};

} // namespace Quillmere::Menu

#pragma once
// The first-run tutorial: two steps and an outro; closed before the first match, it starts matchmaking
// with the booster the player picked.

#include "client/menu/common/MenuShellLinks.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <functional>

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Menu {

class TutorialMainMenu : public Engine::Component, public ITutorial {
public:
    using Slot = Engine::SingletonSlot<TutorialMainMenu, Engine::SingletonPolicy::KeepLatest>;
    static TutorialMainMenu* Instance() { return Slot::Instance(); }

    static constexpr const char* Step02State = "Tutorial_Step02";
    static constexpr const char* OutroState = "Tutorial_Outro";
    static constexpr int OutroMilliseconds = 1000;

    struct Views {
        // Its node is the tutorial's view.
        Engine::Animator* Animator = nullptr;
        Services::Localize* NextLabel = nullptr;
        // Starts matchmaking with a booster id.
        std::function<void(std::int32_t)> StartFindMatch;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "TutorialMainMenu");
        views = value;
    }

    void Show(bool isBeforeMatchmaking, std::int32_t selectedBooster) override;
    // Bound to the next button.
    void Next();
    void End();

    bool IsShown() const;
    bool IsStep2() const { return isStep2; }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine EndRoutine();

    Views views;
    bool isStep2 = false;
    bool isEnding = false;
    bool isBeforeMatchmaking = false;
    std::int32_t selectedBooster = 0;
    Engine::RoutineHandle endRoutine;
};

} // namespace Quillmere::Menu

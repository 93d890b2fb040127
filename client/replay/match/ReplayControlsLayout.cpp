#include "client/replay/match/ReplayControlsLayout.h"

#include "client/replay/match/MatchPlayback.h"
#include "client/replay/match/ReplayControls.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Replay {

using Engine::RectTransform;

Engine::Node* ReplayControlsLayout::Build(Engine::Node& screenRoot, Engine::Node& matchCanvas, MatchPlayback& playback) {
    Engine::Node* canvas = screenRoot.CreateChild(CanvasName);
    canvas->Rect() = RectTransform::Stretch();
    canvas->AddComponent<Engine::DrawLayer>(SortingOrder);

    ReplayControls::Views views;
    views.shield = Ui::Panel(canvas, "Shield", RectTransform::Stretch(), Engine::Color{0, 0, 0, 0});
    // A button that does nothing is what stops a tap from reaching the board below.
    views.shield->AddComponent<Engine::Button>();

    // The controls take the places of the match's give-up and scenery buttons beside the clock, which a
    // match watched again has no use for; the banner stands under the clock.
    for (const char* name : {"ResignButton", "TreesButton"})
        if (Engine::Node* button = matchCanvas.Find(name))
            button->SetActive(false);
    Engine::TextLabel* banner = Ui::KeyText(canvas, "Banner", RectTransform::Centered({300, 60}, {0, -78}),
                                            Ui::Theme::SmallFont, "replay_banner");
    Ui::Outlined(banner); // it stands on the river
    auto toggle = [&](const char* name, float x, const char* key, void (ReplayControls::*action)()) {
        Engine::Node* button = Ui::TextButton(canvas, name, RectTransform::Centered({220, 90}, {x, 0}), key,
            [canvas, action] {
                if (auto* controls = canvas->GetComponent<ReplayControls>())
                    (controls->*action)();
            }, Ui::Theme::SmallFont, Ui::Theme::SecondaryButton);
        Ui::MirrorInFarsi(button);
        return button;
    };
    views.pauseButton = toggle("PauseButton", -300, "replay_pause_button", &ReplayControls::OnPauseBtn);
    views.resumeButton = toggle("ResumeButton", -300, "replay_resume_button", &ReplayControls::OnPauseBtn);
    views.fastButton = toggle("FastButton", 300, "replay_fast_button", &ReplayControls::OnSpeedBtn);
    views.normalButton = toggle("NormalButton", 300, "replay_normal_speed_button", &ReplayControls::OnSpeedBtn);
    views.playback = &playback;

    auto* controls = canvas->AddComponent<ReplayControls>();
    controls->SetViews(views);
    return canvas;
}

} // namespace Quillmere::Replay

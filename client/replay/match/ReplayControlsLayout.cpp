#include "client/replay/match/ReplayControlsLayout.h"

#include "client/replay/match/MatchPlayback.h"
#include "client/replay/match/ReplayControls.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quillmere::Replay {

using Engine::RectTransform;

Engine::Node* ReplayControlsLayout::Build(Engine::Node& screenRoot, MatchPlayback& playback) {
    Engine::Node* canvas = screenRoot.CreateChild(CanvasName);
    canvas->Rect() = RectTransform::Stretch();
    canvas->AddComponent<Engine::DrawLayer>(SortingOrder);

    ReplayControls::Views views;
    views.shield = Ui::Panel(canvas, "Shield", RectTransform::Stretch(), Engine::Color{0, 0, 0, 0});
    // A button that does nothing is what stops a tap from reaching the board below.
    views.shield->AddComponent<Engine::Button>();

    // The bar stands at the top edge, clear of the match clock and both players' cards.
    Engine::Node* bar = Ui::Panel(canvas, "Bar", RectTransform::Centered({760, 110}, {0, 580}), Ui::Theme::Panel);
    Ui::Outlined(Ui::KeyText(bar, "Banner", RectTransform::Centered({240, 90}, {-240, 0}), Ui::Theme::BodyFont,
                             "replay_banner"));
    auto toggle = [&](const char* name, float x, const char* key, void (ReplayControls::*action)()) {
        Engine::Node* button = Ui::TextButton(bar, name, RectTransform::Centered({200, 90}, {x, 0}), key,
            [canvas, action] {
                if (auto* controls = canvas->GetComponent<ReplayControls>())
                    (controls->*action)();
            }, Ui::Theme::SmallFont, Ui::Theme::SecondaryButton);
        Ui::MirrorInFarsi(button);
        return button;
    };
    views.pauseButton = toggle("PauseButton", 40, "replay_pause_button", &ReplayControls::OnPauseBtn);
    views.resumeButton = toggle("ResumeButton", 40, "replay_resume_button", &ReplayControls::OnPauseBtn);
    views.fastButton = toggle("FastButton", 260, "replay_fast_button", &ReplayControls::OnSpeedBtn);
    views.normalButton = toggle("NormalButton", 260, "replay_normal_speed_button", &ReplayControls::OnSpeedBtn);
    Ui::MirrorInFarsi(bar->Find("Banner"));
    views.playback = &playback;

    auto* controls = canvas->AddComponent<ReplayControls>();
    controls->SetViews(views);
    return canvas;
}

} // namespace Quillmere::Replay

#include "client/menu/matchmaking/MatchmakingLayout.h"

#include "client/menu/common/MenuLayoutKit.h"
#include "client/menu/matchmaking/MatchMakingPopup.h"
#include "client/menu/matchmaking/MatchmakingManager.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/PopupFrame.h"
#include "client/ui/Theme.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <utility>

namespace Quillmere::Menu {
namespace {

namespace Theme = Ui::Theme;
using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;
using Engine::Vec3;

struct Side {
    Engine::Image* Avatar;
    Engine::TextLabel* Name;
    Engine::TextLabel* Trophies;
};

Side PlayerSide(Node* window, const char* name, float y) {
    Node* side = window->CreateChild(name);
    side->Rect() = RectTransform::Centered({window->Rect().SizeDelta.x, 260}, {0, y});
    Side views{};
    views.Avatar = Ui::Panel(side, "Avatar", RectTransform::Centered(Theme::RewardPictureSize * 1.4f, {-220, 0}), Theme::Text)
                       ->GetComponent<Engine::Image>();
    views.Avatar->SetRaycastTarget(false);
    views.Name = Ui::Text(side, "Name", RectTransform::Centered({420, 70}, {120, 40}), Theme::TitleFont);
    views.Trophies = Ui::Text(side, "Trophies", RectTransform::Centered({420, 60}, {120, -40}), Theme::BodyFont);
    views.Trophies->SetColor(Theme::Gold);
    Ui::MirrorRowInFarsi(side);
    return views;
}

} // namespace

MatchmakingManager* MatchmakingLayout::Build(Node* parent, bool isInGameplayStart) {
    Node* holder = MenuLayoutKit::PopupHolder(parent, HolderName, MenuLayoutKit::MatchmakingPopupOrder);
    // The manager reads its views when it wakes: the holder stays inactive until they are in place.
    holder->SetActive(false);
    auto* popup = holder->AddComponent<MatchMakingPopup>();
    Ui::PopupFrameOptions options;
    options.WindowSize = {Theme::PopupWindow.x, Theme::MenuPopupWindow.y / 2 + Theme::PopupWindow.y / 2};
    options.TitleKey = MatchMakingPopup::SearchingKey;
    options.CloseButton = false;
    // Over the freshly loaded board the popup only fades out: it leaves the board in sight behind it.
    if (isInGameplayStart)
        options.BackdropColor = Theme::Clear;
    Ui::PopupFrame frame = Ui::PopupFrame::Build(holder, "Popup", popup, options);

    const float quarter = frame.WindowSize.y / 4;
    Side player = PlayerSide(frame.Window, "Player", quarter);
    Ui::KeyText(frame.Window, "Versus", RectTransform::Centered({300, 90}, {0, 0}), Theme::HeadlineFont, "matchmaking_vs");
    Side enemy = PlayerSide(frame.Window, "Enemy", -quarter);

    // The outro fades the window away over the one second the popup gives it.
    Engine::AnimationClip outro;
    outro.Name = MatchMakingPopup::OutroState;
    outro.Length = OutroSeconds;
    Engine::AnimationTrack shrink;
    shrink.Target = frame.Window->GetHandle();
    shrink.Which = Engine::AnimationTrack::Property::Scale;
    // On the match screen the window is gone in the first half of its second, so that the start banner
    // under it shows for most of its time; the popup itself still hides after the full second.
    const float swell = isInGameplayStart ? OutroSeconds * 0.1f : OutroSeconds * 0.6f;
    const float gone = isInGameplayStart ? OutroSeconds * 0.45f : OutroSeconds;
    shrink.Keys = {{0, Vec3{1, 1, 1}}, {swell, Vec3{1.05f, 1.05f, 1}}, {gone, Vec3{0, 0, 1}}, {OutroSeconds, Vec3{0, 0, 1}}};
    outro.Tracks.push_back(std::move(shrink));
    frame.Animator->AddState(std::move(outro));

    auto* manager = holder->AddComponent<MatchmakingManager>();
    Node* cancel = Ui::TextButton(frame.Window, "CancelButton", frame.ButtonRect(Theme::ButtonSize),
                                  "matchmaking_cancel_button", [manager] { manager->OnCancelBtn(); },
                                  Theme::ButtonFont, Theme::DangerButton);
    cancel->SetActive(false);
    popup->SetOnBackKey([manager, cancel] {
        if (cancel->ActiveSelf())
            manager->OnCancelBtn();
    });

    MatchMakingPopup::Views popupViews;
    popupViews.UserAvatar = player.Avatar;
    popupViews.UsernameTxt = player.Name;
    popupViews.PlayerTrophyTxt = player.Trophies;
    popupViews.EnemyAvatar = enemy.Avatar;
    popupViews.EnemynameTxt = enemy.Name;
    popupViews.EnemyTrophyTxt = enemy.Trophies;
    popupViews.Animator = frame.Animator;
    popupViews.Title = frame.Title;
    popupViews.ShowsFoundOpponent = isInGameplayStart;
    popup->SetViews(popupViews);

    MatchmakingManager::Views views;
    views.IsInGameplayStart = isInGameplayStart;
    views.PopUp = popup;
    views.CancelBtn = cancel;
    manager->SetViews(views);
    frame.Root->SetActive(false);
    holder->SetActive(true);
    return manager;
}

} // namespace Quillmere::Menu

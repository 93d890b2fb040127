#include "client/menu/leaderboard/LeaderboardLayout.h"

#include "client/menu/common/MenuLayoutKit.h"
#include "client/menu/leaderboard/LeaderboardScrollViewCurrentItemController.h"
#include "client/menu/leaderboard/PlayerLeaderboardItem.h"
#include "client/menu/leaderboard/PlayerLeaderboardManager.h"
#include "client/services/localization/LocalizedLanguage.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <utility>

namespace Quillmere::Menu {
namespace {

using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;
using Ui::Panel;
using Ui::Text;

constexpr const char* FramePicture = "leaderboard_avatar_frame";
constexpr float ListWidth = Ui::Theme::ScreenSize.x - 2 * Ui::Theme::Margin;
// The list's viewport stands inside its panel's rim (see Theme::ListInset); the rows fill the viewport.
constexpr float Inset = Ui::Theme::ListInset;
constexpr float RowWidth = ListWidth - 2 * Inset;
constexpr float ViewportHeight = LeaderboardLayout::ListHeight - 2 * Inset;
constexpr float ListY = 30;
// The page's title stands over the list's panel, the pinned row of the local player under it.
constexpr float TitleY = ListY + LeaderboardLayout::ListHeight / 2 + Ui::Theme::TitleHeight / 2;

// One row: the row node is the background picture; the avatar sits in its frame.
PlayerLeaderboardItem* BuildRow(Node* parent, const char* name, Engine::Color color, const std::string& rank) {
    Node* row = Panel(parent, name, RectTransform::Centered({RowWidth, LeaderboardLayout::RowHeight}), color);
    // A light row picture, tinted by the row's colour; the manager swaps it for its own pictures.
    row->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite("leaderboard_row"));
    auto* item = row->AddComponent<PlayerLeaderboardItem>();
    PlayerLeaderboardItem::Views views;
    views.Item = row;
    views.Background = row->GetComponent<Engine::Image>();
    views.RankLabel = Text(row, LeaderboardLayout::RankName, RectTransform::Centered({120, 100}, {-RowWidth / 2 + 90, 0}),
                           Ui::Theme::BodyFont);
    views.RankLabel->SetText(rank);
    // Pictures are drawn untinted: the frame shows its own picture.
    Node* frame = Panel(row, "AvatarFrame", RectTransform::Centered({120, 120}, {-RowWidth / 2 + 230, 0}), Ui::Theme::Text);
    views.AvatarFrame = frame->GetComponent<Engine::Image>();
    views.AvatarFrame->SetSprite(Engine::MakeSprite(FramePicture));
    views.Avatar = Panel(frame, "Avatar", RectTransform::Centered({104, 104}), Ui::Theme::Text)->GetComponent<Engine::Image>();
    views.NameLabel = Text(row, LeaderboardLayout::NameName, RectTransform::Centered({460, 100}, {-20, 0}), Ui::Theme::BodyFont);
    views.TrophyLabel = Text(row, LeaderboardLayout::TrophyName, RectTransform::Centered({200, 100}, {RowWidth / 2 - 130, 0}),
                             Ui::Theme::BodyFont);
    // Every row picture is light (white, silver, gold), so its texts are dark.
    for (Engine::TextLabel* label : {views.RankLabel, views.NameLabel, views.TrophyLabel})
        label->SetColor(Ui::Theme::DarkText);

    // The highlight pulses the row; it only runs where the manager enables it.
    auto* highlight = row->AddComponent<Engine::Animator>();
    const float half = LeaderboardLayout::HighlightSeconds / 2;
    highlight->AddState(Ui::LoopClip("Highlight", LeaderboardLayout::HighlightSeconds, row, Engine::AnimationTrack::Property::Scale,
                                     {{0, {1, 1, 1}}, {half, {1.03f, 1.03f, 1}}, {LeaderboardLayout::HighlightSeconds, {1, 1, 1}}}));
    highlight->SetDefaultState("Highlight");
    highlight->SetEnabled(false);
    views.Highlight = highlight;

    for (Node* placed : {views.RankLabel->GetNode(), frame, views.NameLabel->GetNode(), views.TrophyLabel->GetNode()})
        Ui::MirrorInFarsi(placed);

    item->SetViews(views);
    row->SetActive(false);
    return item;
}

} // namespace

PlayerLeaderboardManager* LeaderboardLayout::Build(Node& page) {
    Node* holder = page.CreateChild("Leaderboard");
    holder->Rect() = RectTransform::Stretch();
    Node* view = holder->CreateChild("View");
    view->Rect() = RectTransform::Stretch();

    Ui::KeyText(view, "Title", RectTransform::Centered({ListWidth, Ui::Theme::TitleHeight}, {0, TitleY}),
                Ui::Theme::TitleFont, "leaderboard_title");
    Panel(view, "ListFrame", RectTransform::Centered({ListWidth, ListHeight}, {0, ListY}), Ui::Theme::Panel)
        ->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    // Clear, but a target for presses, so that the list is dragged from between its rows too.
    Node* list = Panel(view, "List", RectTransform::Centered({RowWidth, ViewportHeight}, {0, ListY}), Ui::Theme::Clear);
    auto* scroll = list->AddComponent<Engine::ScrollView>();
    scroll->SetHorizontal(false);
    Node* content = list->CreateChild("Content");
    content->Rect() = {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, ViewportHeight}};
    auto* layout = content->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Vertical);
    layout->SetSpacing(Ui::Theme::RowSpacing);
    layout->SetChildAlignment(Engine::ChildAlignment::UpperCenter);
    scroll->SetContent(content);

    PlayerLeaderboardManager::Views views;
    views.TopItems = {BuildRow(content, "Top1", Ui::Theme::Gold, "1"), BuildRow(content, "Top2", Ui::Theme::MutedText, "2"),
                      BuildRow(content, "Top3", Ui::Theme::Accent, "3")};
    // The rows the manager gives pictures to are drawn untinted.
    views.ItemTemplate = BuildRow(content, "Row", Ui::Theme::Text, "");
    views.ItemTemplate->GetViews().Highlight->SetDefaultState({});

    // The pinned copy lies under the list's panel, so that it never covers a row of the list.
    PlayerLeaderboardItem* pinned = BuildRow(view, "CurrentUserRow", Ui::Theme::Text, "");
    pinned->GetNode()->Rect().AnchoredPosition = {0, ListY - ListHeight / 2 - Ui::Theme::RowSpacing - RowHeight / 2};
    views.CurrentUserLeaderboardItem = pinned;

    Node* managerNode = holder->CreateChild("PlayerLeaderboardManager");
    managerNode->SetActive(false);
    auto* controller = managerNode->AddComponent<LeaderboardScrollViewCurrentItemController>();
    controller->SetViews({pinned->GetNode(), scroll, content});
    views.ScrollViewCurrentItemController = controller;
    auto* manager = managerNode->AddComponent<PlayerLeaderboardManager>();
    views.LeaderboardView = view;
    views.ScrollView = scroll;
    views.ListLayout = layout;
    views.OtherPlayerItemBG = Engine::MakeSprite("leaderboard_row");
    views.OtherPlayerAvatarFrameSprite = Engine::MakeSprite(FramePicture);
    views.MyPlayerItemBG = Engine::MakeSprite("leaderboard_row_mine");
    views.MyPlayerAvatarFrameSprite = Engine::MakeSprite("leaderboard_avatar_frame_mine");
    manager->SetViews(views);
    managerNode->SetActive(true);
    return manager;
}

} // namespace Quillmere::Menu

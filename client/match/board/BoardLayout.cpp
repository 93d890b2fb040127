#include "client/match/board/BoardLayout.h"

#include "client/match/board/ClipKit.h"
#include "client/match/board/Pawn.h"
#include "client/match/board/Tile.h"
#include "client/match/board/Token.h"
#include "client/match/controller/BoardKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <string>

namespace Quillmere::Match {

namespace {

// The track runs around a ring of 8 × 6 tiles: along the row nearest the side's HUD from left to right, up
// the right column, back along the far row and down the left column, so that tile 23 neighbours tile 0.
constexpr int RingColumns = 8;
constexpr int RingRows = 6;
constexpr float Spacing = 1.1f;
constexpr float TileSize = 1.0f;
constexpr float NearRowY = -7.0f;
constexpr float TileZ = 0;
constexpr Engine::Vec2 PawnSize{0.7f, 0.7f};
constexpr Engine::Vec2 TokenSize{0.7f, 0.7f};

static_assert(2 * RingColumns + 2 * (RingRows - 2) == BoardLayout::TileCount);

void BuildTile(Engine::Node& tiles, Side side, int index) {
    float x = 0, y = 0;
    BoardLayout::TilePosition(side, index, x, y);
    const std::string name = "Tile" + std::to_string(index);
    Engine::Node* tile = BoardKit::SpriteBox(&tiles, name.c_str(), {x, y, TileZ}, {TileSize, TileSize},
        index == 0 ? (side == Side::Down ? "tile_start_down" : "tile_start_up") : (side == Side::Down ? "tile_down" : "tile_up"))->GetNode();
    // The children the tile relies on: token holder first, destination marker fourth.
    BoardKit::Box(tile, BoardLayout::TokenHolderName, {0, 0, -0.1f}, {0, 0});
    Engine::Image* highlightImage = BoardKit::ColorBox(tile, "Highlight", {0, 0, -0.05f}, {TileSize, TileSize}, Ui::Theme::BoardTileHighlight);
    highlightImage->SetSprite(Engine::MakeSprite("glow"));
    Engine::Node* highlight = highlightImage->GetNode();
    highlight->SetActive(false);
    BoardKit::Box(tile, "Decoration", {}, {TileSize, TileSize});
    Engine::Node* marker = BoardKit::Box(tile, BoardLayout::MarkerName, {0, 0, -0.2f}, {TileSize, TileSize});
    Engine::Image* ringImage = BoardKit::ColorBox(marker, "Ring", {}, {TileSize * 0.9f, TileSize * 0.9f}, Ui::Theme::DestinationMarker);
    ringImage->SetSprite(Engine::MakeSprite("marker_ring"));
    Engine::Node* ring = ringImage->GetNode();
    ring->SetActive(false);

    const float press = BoardLayout::PushDownSeconds;
    auto* tileAnim = tile->AddComponent<Engine::Animator>();
    tileAnim->AddState(ClipKit::Clip(Tile::PushDownState, press,
        {ClipKit::Press(*tile, press, 0.85f), ClipKit::ShowBetween(*highlight, 0, press * 0.9f, press)}));
    tileAnim->AddState(ClipKit::Clip(Tile::PushDownNoHighlightState, press, {ClipKit::Press(*tile, press, 0.92f)}));

    const float show = BoardLayout::DestinationSeconds;
    auto* markerAnim = marker->AddComponent<Engine::Animator>();
    markerAnim->AddState(ClipKit::Clip(Tile::DestinationAppearanceState, show,
        {ClipKit::ShowBetween(*ring, 0, show, show),
            ClipKit::Eased(*ring, ClipKit::Property::Scale,
                {{0, {0, 0, 1}}, {show * 0.7f, {1.15f, 1.15f, 1}, Engine::Ease::OutCubic}, {show, Engine::Vec3::One(), Engine::Ease::InOutSine}})}));
    markerAnim->AddState(ClipKit::Clip(Tile::DestinationOutroState, show,
        {ClipKit::Eased(*ring, ClipKit::Property::Scale, {{0, Engine::Vec3::One()}, {show, {0, 0, 1}, Engine::Ease::InBack}}),
            ClipKit::ShowBetween(*ring, 0, show * 0.9f, show)}));

    tile->AddComponent<Tile>();
}

} // namespace

void BoardLayout::TilePosition(Side side, int index, float& x, float& y) {
    const float left = -Spacing * (RingColumns - 1) / 2;
    int column = 0, row = 0;
    if (index < RingColumns) {
        column = index;
        row = 0;
    } else if (index < RingColumns + RingRows - 1) {
        column = RingColumns - 1;
        row = index - (RingColumns - 1);
    } else if (index < 2 * RingColumns + RingRows - 2) {
        column = (RingColumns - 1) - (index - (RingColumns + RingRows - 2));
        row = RingRows - 1;
    } else {
        column = 0;
        row = (RingRows - 1) - (index - (2 * RingColumns + RingRows - 3));
    }
    x = left + Spacing * static_cast<float>(column);
    const float downY = NearRowY + Spacing * static_cast<float>(row);
    // The opponent's half mirrors the local one across the board's middle.
    y = side == Side::Down ? downY : -downY;
}

BoardLayout::Half BoardLayout::Build(Engine::Node& parent, Side side) {
    Half half;
    half.tiles = BoardKit::Box(&parent, side == Side::Down ? TilesDownName : TilesUpName, {}, {0, 0});
    for (int i = 0; i < TileCount; ++i)
        BuildTile(*half.tiles, side, i);

    float x = 0, y = 0;
    TilePosition(side, 0, x, y);
    Engine::Node* pawnNode = BoardKit::Box(&parent, side == Side::Down ? PawnDownName : PawnUpName, {x, y, Pawn::PawnZ}, PawnSize);
    // The shadow stays on the tile while the body hops off it, so the hop reads as height above the board.
    Engine::Image* shadowImage = BoardKit::SpriteBox(pawnNode, BoardLayout::PawnShadowName, {0.04f, -0.22f, 0.02f},
        {PawnSize.x * 0.8f, PawnSize.y * 0.35f}, "token_shadow");
    Engine::Node* shadow = shadowImage->GetNode();
    Engine::Node* body = BoardKit::SpriteBox(pawnNode, BoardLayout::PawnBodyName, {}, PawnSize, side == Side::Down ? "pawn_down" : "pawn_up")->GetNode();
    auto* anim = pawnNode->AddComponent<Engine::Animator>();
    const float jump = PawnJumpSeconds;
    using Engine::Ease;
    // One hop a tile: the body crouches, leaps on an arc (rising eased out, falling eased in, as under
    // gravity), stretches in the air and squashes as it lands. The pawn's own move across to the next tile
    // is linear, so the body traces a parabola.
    anim->AddState(ClipKit::Clip(Pawn::JumpState, jump,
        {ClipKit::Eased(*body, ClipKit::Property::Position,
             {{0, {}}, {jump * 0.08f, {}}, {jump * 0.5f, {0, BoardLayout::PawnHopHeight, 0}, Ease::OutQuad}, {jump * 0.92f, {}, Ease::InQuad}, {jump, {}}}),
            ClipKit::Eased(*body, ClipKit::Property::Scale,
                {{0, {1.12f, 0.86f, 1}}, {jump * 0.08f, {1.15f, 0.85f, 1}}, {jump * 0.3f, {0.9f, 1.12f, 1}, Ease::OutQuad},
                    {jump * 0.6f, Engine::Vec3::One(), Ease::InOutSine}, {jump * 0.92f, {0.95f, 1.06f, 1}},
                    {jump * 0.97f, {1.12f, 0.88f, 1}, Ease::OutQuad}, {jump, Engine::Vec3::One(), Ease::OutQuad}}),
            ClipKit::Eased(*shadow, ClipKit::Property::Scale,
                {{0, Engine::Vec3::One()}, {jump * 0.5f, {0.6f, 0.6f, 1}, Ease::OutQuad}, {jump * 0.92f, Engine::Vec3::One(), Ease::InQuad}})}));
    half.pawn = pawnNode->AddComponent<Pawn>();
    half.pawn->SetViews({side, anim, half.tiles});
    return half;
}

Engine::Node* BoardLayout::BuildTokenTemplate(Engine::Node& parent) {
    Engine::Node* node = BoardKit::Template(&parent, TokenTemplateName);
    node->Rect() = Engine::RectTransform::Centered(TokenSize);
    auto* token = node->AddComponent<Token>();
    token->_shadowSpriteRenderer = BoardKit::ColorBox(node, "Shadow", {0.06f, -0.06f, 0.01f}, TokenSize, Ui::Theme::Picture);
    token->_spriteRenderer = BoardKit::ColorBox(node, "Sprite", {}, TokenSize, Ui::Theme::Text);
    return node;
}

} // namespace Quillmere::Match

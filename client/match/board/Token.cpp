/*
 * Shows a tile's token and flies it away when it is collected. Initialize puts a value with its
 * picture and shadow on the node, PlayCollectAnimation sends the node to the place CollectTarget
 * picks, and DisableToken empties and hides it. A flight has two tweens of the same length: a jump
 * carries the node, while a second one drives ShowFlight, which lifts and scales the picture
 * inside that node. The value stays set until the closing shrink is over.
 */
#include "client/match/board/Token.h"

#include "client/match/board/BoardSpace.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/towers/Nuke.h"
#include "client/match/towers/Tower.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/support/Random.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmere::Match {

using Models::TileToken;

// The copy takes the renderers and the value but not the flight: `flying` falls back to its
// initializer, false, even when the source is in the air.
Token::Token(const Token& other)
    : Component(other), _spriteRenderer(other._spriteRenderer), _shadowSpriteRenderer(other._shadowSpriteRenderer),
      TileToken(other.TileToken) {}

void Token::Initialize(Models::TileToken tileToken) {
    const int value = static_cast<int>(tileToken);
    // None takes this path too, but without an error: it is the normal way to ask for an empty
    // tile.
    if (value <= static_cast<int>(TileToken::None) || value > static_cast<int>(TileToken::Grenade)) {
        if (tileToken != TileToken::None)
            Log::Error("Token>Initialize: unknown token " + std::to_string(value) + "; the tile stays empty");
        DisableToken();
        return;
    }
    TileToken = tileToken;
    flying = false;
    if (auto* controller = GameplayController::Instance()) {
        if (_spriteRenderer)
            _spriteRenderer->SetSprite(controller->TileTokenSprite(tileToken));
        if (_shadowSpriteRenderer)
            _shadowSpriteRenderer->SetSprite(controller->TileTokenShadowSprite(tileToken));
    }
    Engine::Node* node = GetNode();
    // Tweens go before the reset below; one still running would overwrite the fresh position and
    // scale.
    Engine::Tween::Kill(*node);
    node->SetPosition({});
    node->SetScale(Engine::Vec3::One());
    RestPicture();
    node->SetActive(true);
}

void Token::DisableToken() {
    TileToken = TileToken::None;
    flying = false;
    Engine::Tween::Kill(*GetNode());
    RestPicture();
    GetNode()->SetActive(false);
}

// Undoes what ShowFlight did to the picture's own node; resetting the token's node alone would
// leave the lift and the pop in place.
void Token::RestPicture() {
    if (!_spriteRenderer)
        return;
    Engine::Node* picture = _spriteRenderer->GetNode();
    picture->SetPosition({});
    picture->SetScale(Engine::Vec3::One());
}

void Token::ShowFlight(float progress) {
    if (!_spriteRenderer)
        return;
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // Up off the board and back down onto the target, while the shadow keeps to the straight course.
    const float lift = LiftHeight * std::sin(std::numbers::pi_v<float> * p);
    // A quick pop as the token is picked up, easing back to its size by the end of the flight.
    const float pop = p < PopShare ? Engine::Evaluate(Engine::Ease::OutQuad, p / PopShare)
                                   : 1 - Engine::Evaluate(Engine::Ease::InOutSine, (p - PopShare) / (1 - PopShare));
    // At p = 0.2 the pop is 1 and the scale 1.45; at p = 1 the pop is back to 0 and the scale to
    // 1. The lift peaks at 0.7 when p = 0.5.
    const float scale = 1 + (PopScale - 1) * pop;
    Engine::Node* picture = _spriteRenderer->GetNode();
    picture->SetPosition({0, lift, 0});
    picture->SetScale({scale, scale, 1});
}

Engine::Node* Token::CollectTarget(Models::TileToken tileToken, Side side) {
    auto* controller = GameplayController::Instance();
    if (!controller)
        return nullptr;
    switch (tileToken) {
    case TileToken::Health:
        if (GameplayUi* ui = controller->Ui(side))
            return ui->HealthTarget();
        return nullptr;
    case TileToken::Nuke:
        if (Nuke* nuke = controller->NukeOf(side))
            return nuke->GetNode();
        return nullptr;
    // Both kinds of shot fly to the collecting side's own turret, the place they will be fired
    // from.
    case TileToken::Damage:
    case TileToken::Grenade:
        if (Tower* tower = controller->TowerOf(side))
            return tower->TurretPos();
        return nullptr;
    case TileToken::None: break;
    }
    return nullptr;
}

void Token::PlayCollectAnimation(Side side) {
    if (TileToken == TileToken::None)
        return;
    Engine::Node* node = GetNode();
    // Forward, in the board's depth: the token's parent is the tile's holder, which the board does not scale.
    const Engine::Vec3 at = node->Position();
    node->SetPosition({at.x, at.y, CollectZ});

    Engine::Node* target = CollectTarget(TileToken, side);
    // Without a target the token is emptied at once, so the tile does not keep a collected value.
    if (!target) {
        Log::Warning("Token>PlayCollectAnimation: nowhere to fly for " + std::string(Models::TileTokenName(TileToken)));
        DisableToken();
        return;
    }
    const float height = Engine::Random::Range(JumpMinHeight, JumpMaxHeight) * (Engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f);
    const float seconds = Engine::Random::Range(JumpMinSeconds, JumpMaxSeconds);
    flying = true;
    // The tween callbacks hold a handle rather than `this`, because the token may be destroyed
    // before they run.
    const Engine::Handle<Engine::Component> self = GetHandle();
    // The node keeps to the jump (its arc and ease are the game's); the picture above it does the flying.
    Engine::Tween::Value(0, 1, seconds, [self](float progress) {
        if (auto* token = static_cast<Token*>(self.Get()))
            token->ShowFlight(progress);
    }).SetEase(Engine::Ease::Linear).SetLink(*node);
    Engine::Tween::LocalJump(*node, BoardSpace::PositionOf(*target, *node), height, 1, seconds)
        .SetEase(Engine::Ease::InCubic)
        .OnComplete([self, node] {
            // This check comes before `node` is touched: the raw pointer is good only while the
            // token that owns the node exists.
            if (!self.Get())
                return;
            Engine::Tween::Scale(*node, 0.0f, ShrinkSeconds).SetEase(Engine::Ease::InOutFlash).OnComplete([self] {
                if (auto* token = static_cast<Token*>(self.Get()))
                    token->DisableToken();
            });
        });
}

} // namespace Quillmere::Match

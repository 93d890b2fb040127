/*
 * Passes a tile's animation and token requests on to its animators and its single token. The token
 * is cloned from the controller's template on first need and cached, so setting, removing and
 * collecting all act on the same object. Missing animators or markers are skipped quietly, while
 * setting a token that cannot be made is logged.
 */
#include "client/match/board/Tile.h"

#include "client/match/board/Token.h"
#include "client/match/controller/GameplayController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"

namespace Quillmere::Match {

void Tile::Awake() {
    tileAnimator = GetComponent<Engine::Animator>();
    if (Engine::Node* marker = GetNode()->Child(MarkerChild))
        destinationIndicatorAnimor = marker->GetComponent<Engine::Animator>();
    // An early attempt whose null result is harmless, because later calls try again.
    GetToken();
}

Token* Tile::GetToken() {
    if (token)
        return token;
    auto* controller = GameplayController::Instance();
    Engine::Node* tokenTemplate = controller ? controller->TokenTemplate() : nullptr;
    Engine::Node* holder = GetNode()->Child(TokenHolderChild);
    if (!tokenTemplate || !holder)
        return nullptr;
    Engine::Node* copy = Engine::Node::Instantiate(*tokenTemplate, holder);
    if (!copy)
        return nullptr;
    copy->SetPosition({});
    token = copy->GetComponent<Token>();
    if (!token) {
        Log::Error("Tile: the token template carries no Token");
        return nullptr;
    }
    // The fresh copy starts hidden with value None, until SetToken gives it a value.
    token->DisableToken();
    return token;
}

// Reads without creating a token, so a tile that has none yet reports None.
Models::TileToken Tile::TileToken() const { return token ? token->TileToken : Models::TileToken::None; }

void Tile::SetToken(Models::TileToken tileToken) {
    Token* own = GetToken();
    if (!own) {
        Log::Error("Tile>SetToken: \"" + GetNode()->Name() + "\" has no token to show");
        return;
    }
    // Ends a flight still running from the previous token; Initialize shows the node again only
    // for a valid value.
    own->DisableToken();
    own->Initialize(tileToken);
}

void Tile::RemoveToken() {
    if (Token* own = GetToken())
        own->DisableToken();
}

void Tile::PlayAnimationOnPawnMove(bool isDestination) {
    if (tileAnimator)
        tileAnimator->Play(isDestination ? PushDownState : PushDownNoHighlightState);
}

void Tile::PlayDestinationAnimation(bool isStart) {
    if (destinationIndicatorAnimor)
        destinationIndicatorAnimor->Play(isStart ? DestinationAppearanceState : DestinationOutroState);
}

void Tile::CollectToken(Side side) {
    if (Token* own = GetToken())
        own->PlayCollectAnimation(side);
}

} // namespace Quillmere::Match

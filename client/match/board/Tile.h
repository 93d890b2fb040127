#pragma once
// One tile of a track: plays the press-down animations when the pawn lands, shows the destination marker
// (child 3), and holds the tile's token (made from the controller's token template under child 0).

#include "client/match/network/Side.h"
#include "engine/scene/Component.h"
#include "messages/MatchMessages.h"

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Match {

class Token;

class Tile : public Engine::Component {
public:
    static constexpr int TokenHolderChild = 0;
    static constexpr int MarkerChild = 3;
    static constexpr const char* PushDownState = "Tile_PushDown";
    static constexpr const char* PushDownNoHighlightState = "Tile_PushDown_NoHighlight";
    static constexpr const char* DestinationAppearanceState = "DestinationIndicator_Appearance";
    static constexpr const char* DestinationOutroState = "DestinationIndicator_Outro";

    // The token's value; None while the tile is empty.
    Models::TileToken TileToken() const;
    void SetToken(Models::TileToken tileToken);
    void RemoveToken();
    // The pawn lands here: the highlighted press for the walk's last tile, the plain one for tiles passed.
    void PlayAnimationOnPawnMove(bool isDestination);
    void PlayDestinationAnimation(bool isStart);
    void CollectToken(Side side);

    Engine::Animator* TileAnimator() const { return tileAnimator; }
    Engine::Animator* DestinationIndicatorAnimator() const { return destinationIndicatorAnimor; }
    // Made on first need: the controller's template may not exist yet when the tile wakes.
    Token* GetToken();

    void Awake() override;

private:
    Engine::Animator* tileAnimator = nullptr;
    Engine::Animator* destinationIndicatorAnimor = nullptr;
    Token* token = nullptr;
};

} // namespace Quillmere::Match

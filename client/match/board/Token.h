#pragma once
// The token on a tile: its picture and shadow by value, and the collection flight to where its effect shows
// (health bar, nuke or the side's own tower) when the pawn stops on its tile.

#include "client/match/network/Side.h"
#include "engine/scene/Component.h"
#include "messages/MatchMessages.h"

namespace Quillmere::Engine {
class Image;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class Token : public Engine::Component {
public:
    static constexpr float CollectZ = -4;
    static constexpr float JumpMinHeight = 0.2f, JumpMaxHeight = 0.4f;
    static constexpr float JumpMinSeconds = 0.5f, JumpMaxSeconds = 0.8f;
    static constexpr float ShrinkSeconds = 0.25f;
    // The look of the flight: the picture lifts off its shadow by up to LiftHeight (world units) half-way,
    // and pops to PopScale in the first PopShare of the flight before easing back to its size.
    static constexpr float LiftHeight = 0.7f;
    static constexpr float PopScale = 1.45f;
    static constexpr float PopShare = 0.2f;

    Token() = default;
    Token(const Token& other);

    // The sprite and shadow renderers, set on the template by the layout.
    Engine::Image* _spriteRenderer = nullptr;
    Engine::Image* _shadowSpriteRenderer = nullptr;
    // Current value; None while hidden. Stays set during a collection flight.
    Models::TileToken TileToken = Models::TileToken::None;

    // A value with no picture (outside the token kinds) is logged and leaves the token hidden.
    void Initialize(Models::TileToken tileToken);
    void PlayCollectAnimation(Side side);
    void DisableToken();

    bool IsFlying() const { return flying; }
    // Where a token of this value collected by `side` flies; null when the board part is missing.
    static Engine::Node* CollectTarget(Models::TileToken tileToken, Side side);

    static constexpr auto ReferenceFields() { return Engine::References<&Token::_spriteRenderer, &Token::_shadowSpriteRenderer>{}; }

private:
    // The picture's offset and size at this share (0..1) of the flight.
    void ShowFlight(float progress);
    // The picture back on its shadow at its own size.
    void RestPicture();

    bool flying = false;
};

} // namespace Quillmere::Match

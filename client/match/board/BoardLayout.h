#pragma once
// Builds one half of the board: the track parent with its 24 tiles in track order (each with its token
// holder at child 0 and destination marker at child 3, and its clips), the pawn with its clip, and the token
// template the controller hands to every tile.

#include "client/match/network/Side.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match {

class Pawn;
class Token;

class BoardLayout {
public:
    static constexpr int TileCount = 24;
    // Node names: the track parents, the pawns and a tile's children.
    static constexpr const char* TilesDownName = "TilesDown";
    static constexpr const char* TilesUpName = "TilesUp";
    static constexpr const char* PawnDownName = "PawnDown";
    static constexpr const char* PawnUpName = "PawnUp";
    // Below a pawn: its body, which hops, and the shadow it leaves on the board.
    static constexpr const char* PawnBodyName = "Body";
    static constexpr const char* PawnShadowName = "Shadow";
    static constexpr const char* TokenHolderName = "TokenHolder";
    static constexpr const char* MarkerName = "DestinationIndicator";
    static constexpr const char* TokenTemplateName = "TokenTemplate";
    // How high a pawn's body rises over the board half-way through a hop (world units).
    static constexpr float PawnHopHeight = 0.4f;
    // Clip lengths in seconds.
    // Played at the pawn's pace (2 or 3), so that the body lands as the step's move across ends.
    static constexpr float PawnJumpSeconds = 0.55f;
    static constexpr float PushDownSeconds = 0.35f;
    static constexpr float DestinationSeconds = 0.4f;

    struct Half {
        Engine::Node* tiles = nullptr;
        Pawn* pawn = nullptr;
    };

    // One half: the track around a rectangle on the side's half of the board, and its pawn on tile 0.
    static Half Build(Engine::Node& parent, Side side);
    // The hidden token template: a Token with its sprite and shadow renderers.
    static Engine::Node* BuildTokenTemplate(Engine::Node& parent);
    // Where tile `index` of a side stands (world units).
    static void TilePosition(Side side, int index, float& x, float& y);
};

} // namespace Quillmere::Match

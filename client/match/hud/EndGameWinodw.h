#pragma once
// The result window: both players' health, names and avatars, the result with its sprites, the coin, trophy
// and lost-booster rows, the result sound and the match's analytics. Opened once, 3 s after the match ends.

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "messages/MatchMessages.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Quillmere::Engine {
class Animator;
class Image;
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class EndGameWinodw : public Engine::Component {
public:
    static constexpr const char* OutroState = "EndGame_Outro";

    struct Views {
        Engine::TextLabel* resultTxt = nullptr;
        Engine::TextLabel* health1Txt = nullptr;
        Engine::TextLabel* health2Txt = nullptr;
        Engine::TextLabel* name1Txt = nullptr;
        Engine::TextLabel* name2Txt = nullptr;
        Engine::TextLabel* coinChangeText = nullptr;
        Engine::TextLabel* trophyChangeText = nullptr;
        Engine::TextLabel* boosterLoseText = nullptr;
        Engine::Node* coinChangeRow = nullptr;
        Engine::Node* trophyChangeRow = nullptr;
        Engine::Node* boosterLoseRow = nullptr;
        Engine::Image* boosterFrameImage = nullptr;
        Engine::Image* boosterImage = nullptr;
        Engine::Image* playerAvatar = nullptr;
        Engine::Image* enemyAvatar = nullptr;
        Engine::Image* windowImg = nullptr;
        Engine::Image* ribbonImg = nullptr;
        Engine::Image* avatarImgL = nullptr;
        Engine::Image* avatarImgR = nullptr;
        Engine::SpriteRef winSprite, loseSprite, drawSprite;
        Engine::SpriteRef ribbonWinSprite, ribbonLoseSprite, ribbonDrawSprite;
        Engine::SpriteRef avatarWinSprite, avatarLoseSprite, avatarDrawSprite;
        // Plays "EndGame_Outro" when the window closes.
        Engine::Animator* animator = nullptr;
        // The close button's node (the autoplay presses it).
        Engine::Node* closeButton = nullptr;
        // Plays the match just ended again; shown only when something keeps the matches.
        Engine::Node* replayButton = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "EndGameWinodw");
        views = value;
    }
    const Views& GetViews() const { return views; }

    // Puts the result's pictures on the hidden window and has the front end make them ready, so that the
    // window's first frame draws what is already there; Open later shows it.
    void Prepare(const Models::MatchEndEvent& data, std::int32_t boosterID);
    void Open(const Models::MatchEndEvent& data, std::int32_t boosterID, std::int32_t enemyBoosterId);
    bool IsOpen() const { return opened; }

    // What the "Replay" button does: set by the keeper of the last matches (the match knows no store).
    static inline std::function<void()> ReplayLastMatch;
    void OnReplayBtn();

    // The bot's result as the analytics event names it: the player's result mirrored.
    static const char* MirroredResultName(Models::GameResult result);

private:
    // The players' avatars and the result's window, ribbon, frame and booster pictures.
    void SetResultSprites(Models::GameResult result, std::int32_t boosterID);
    Views views;
    bool opened = false;
};

} // namespace Quillmere::Match

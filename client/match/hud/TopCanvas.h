/*
 * Declares the component that owns the timing of the match's banners and the way out of its result
 * window. Layout code passes the nodes in through SetViews, and other match code reaches the
 * component through Instance. The public show methods return at once, while the private routines
 * do the waiting.
 */
#pragma once
// The canvas above the board: the start, 30-second, 10-second and end banners, the last-ten-seconds
// countdown, the resign button, the scenery toggle, and the result window that closes the match.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"

namespace Quillmere::Engine {
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class EndGameWinodw;

class TopCanvas : public Engine::Component {
public:
    using Slot = Engine::SingletonSlot<TopCanvas, Engine::SingletonPolicy::KeepLatest>;
    // Filled in Awake and cleared in OnDestroy; callers test it for null.
    static TopCanvas* Instance() { return Slot::Instance(); }

    static constexpr int StartBannerMilliseconds = 1500;
    static constexpr int Banner30Milliseconds = 2000;
    static constexpr int EndBannerMilliseconds = 2000;
    // Must stay longer than the outro clip, or the screen changes in the middle of it.
    static constexpr int CloseMilliseconds = 1000;
    static constexpr const char* TreesName = "Trees";
    static constexpr const char* ResignKey = "gameplay_resign_text";

    struct Views {
        EndGameWinodw* endWindow = nullptr;
        Engine::Node* _startAnim = nullptr;
        Engine::Node* _30SecAnim = nullptr;
        Engine::Node* _10secAnim = nullptr;
        Engine::Node* _endAnim = nullptr;
        Engine::TextLabel* _countDownTxt = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "TopCanvas");
        views = value;
    }
    const Views& GetViews() const { return views; }
    EndGameWinodw* EndWindow() const { return views.endWindow; }
    Engine::Node* Trees() const { return trees; }

    void ShowStartAnim();
    void Show30sAnim();
    void Show10sAnim();
    // Show10sAnim already calls this after its first second; a further call would run a second
    // countdown on the same label.
    void StartCountDown();
    void ShowEndAnim();
    void ResignBtn();
    void CloseBtn();
    void OnToggleTreesBtn();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine ShowFor(Engine::Node* banner, int milliseconds);
    Engine::Routine Show10sRoutine();
    Engine::Routine CountDownRoutine();
    Engine::Routine CloseRoutine();

    Views views;
    // Looked up by name in Start; while it is null the toggle does nothing.
    Engine::Node* trees = nullptr;
    // Never reset, so one component leaves the match once.
    bool closing = false;
};

} // namespace Quillmere::Match

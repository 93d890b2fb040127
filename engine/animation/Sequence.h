#pragma once
// A timeline of tweens, intervals and callbacks that runs as one tween:
//
//   Sequence::Create()
//       .Append(Tween::PunchScale(*icon, {1, 1, 1}, 0.35f))
//       .Append(Tween::Jump(*icon, target, 1, 1, 2).SetEase(Ease::InCubic))
//       .Join(Tween::Scale(*holder, 1.2f, 0.3f))
//       .AppendCallback([this] { Arrive(); });
//
// Items are placed when they are added, so a tween's delay must be set before it is added; items can be
// added until the sequence starts (on the frame it was made). Killing a sequence kills its tweens.

#include "engine/animation/Ease.h"
#include "engine/animation/Tween.h"

#include <functional>

namespace Quillmere::Engine {

class Node;

class Sequence {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the same moment as the last item added.
    Sequence& Join(Tween tween);
    // At this moment from the sequence's start.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything added so far later by this long.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    Sequence& SetDelay(float seconds);
    // Eases the whole timeline (linear unless set).
    Sequence& SetEase(Ease ease);
    Sequence& SetLink(Node& node);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);

    void Kill() { tween.Kill(); }
    void Complete() { tween.Complete(); }
    bool IsActive() const { return tween.IsActive(); }
    float Duration() const { return tween.Duration(); }

    // A sequence can itself be added to a sequence.
    const Tween& AsTween() const { return tween; }
    operator Tween() const { return tween; }

private:
    explicit Sequence(Tween handle) : tween(std::move(handle)) {}
    bool Place(Tween child, double at);
    TweenState* Editable(const char* what);

    Tween tween;
};

} // namespace Quillmere::Engine

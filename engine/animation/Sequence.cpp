/*
 * Builds a timeline by writing items into the state of one sequence tween, obtained from the tween
 * manager. Tweens go through Place, which has the manager adopt them, while callbacks become items
 * directly and intervals only shift times. Two running values steer placement: Duration is where
 * the next appended item goes, and LastItemStart is where a joined one goes. Edits to the timeline
 * need a sequence that has not started.
 */
#include "engine/animation/Sequence.h"

#include "engine/support/Log.h"
#include "engine/animation/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine {
namespace {

double Seconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

} // namespace

Sequence Sequence::Create() { return Sequence(TweenManager::Current().Create(TweenShape::Sequence, TweenProperty::None)); }

// A dead handle gives null silently; a sequence that still exists but has started or ended gives
// null with a warning.
TweenState* Sequence::Editable(const char* what) {
    TweenState* state = tween.State();
    if (!state)
        return nullptr;
    if (state->Started || state->Killed || state->Completed) {
        Log::Warning(std::string("Sequence: ") + what + " after the sequence started has no effect");
        return nullptr;
    }
    return state;
}

// The callers ignore a false result, so a refused tween leaves the timeline as it was and the
// chain goes on.
bool Sequence::Place(Tween child, double at) {
    TweenState* state = Editable("adding a tween");
    if (!state)
        return false;
    TweenState* childState = child.State();
    if (!childState || child.Manager() != tween.Manager() ||
        !tween.Manager()->Adopt(child.Index(), child.Generation(), tween.Index(), tween.Generation())) {
        Log::Warning("Sequence: only a tween that has not started and belongs to no other sequence can be added");
        return false;
    }
    // The child's own delay becomes part of its place on the timeline.
    SequenceItem item;
    item.Index = child.Index();
    item.Generation = child.Generation();
    item.Start = at + childState->Delay;
    childState->Delay = 0;
    double end = item.Start + childState->Duration;
    state->Items.push_back(std::move(item));
    // The moment without the child's delay is remembered, so that delay does not push back a
    // joined tween. With Duration 2, appending a tween of delay 0.5 and length 1 gives Start 2.5,
    // Duration 3.5 and LastItemStart 2.
    state->LastItemStart = at;
    state->Duration = std::max(state->Duration, end);
    return true;
}

Sequence& Sequence::Append(Tween child) {
    if (TweenState* state = tween.State())
        Place(std::move(child), state->Duration);
    return *this;
}

Sequence& Sequence::Join(Tween child) {
    if (TweenState* state = tween.State())
        Place(std::move(child), state->LastItemStart);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween child) {
    Place(std::move(child), Seconds(atSeconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenState* state = Editable("an interval")) {
        // A tween joined next starts with the interval, not after it: with Duration 1 and an
        // interval of 0.5, Join places at 1 and Append at 1.5.
        state->LastItemStart = state->Duration;
        state->Duration += Seconds(seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenState* state = Editable("an interval")) {
        double shift = Seconds(seconds);
        for (SequenceItem& item : state->Items)
            item.Start += shift;
        // Moves along with the items so that a later Join still lines up with the last one.
        state->LastItemStart += shift;
        state->Duration += shift;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenState* state = tween.State())
        InsertCallback(static_cast<float>(state->Duration), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (TweenState* state = Editable("a callback")) {
        SequenceItem item;
        item.IsCallback = true;
        item.Start = Seconds(atSeconds);
        item.Callback = std::move(callback);
        state->LastItemStart = item.Start;
        state->Duration = std::max(state->Duration, item.Start);
        state->Items.push_back(std::move(item));
    }
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    tween.SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
    tween.SetEase(ease);
    return *this;
}

Sequence& Sequence::SetLink(Node& node) {
    tween.SetLink(node);
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    tween.OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    tween.OnComplete(std::move(callback));
    return *this;
}

} // namespace Quillmere::Engine

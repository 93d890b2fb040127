/*
 * Assembles animation clips from plain values: key lists become tracks, and tracks and events
 * become a clip. The visibility and press helpers only choose keys and pass them to the two track
 * builders, which store the node as a handle. Keys go in as given, so callers must list them in
 * time order.
 */
#include "client/match/board/ClipKit.h"

#include "engine/scene/Node.h"

namespace Quillmere::Match::ClipKit {

Engine::AnimationTrack Track(Engine::Node& target, Property which, std::vector<std::pair<float, Engine::Vec3>> keys) {
    Engine::AnimationTrack track;
    track.Target = target.GetHandle();
    track.Which = which;
    for (auto& [time, value] : keys)
        track.Keys.push_back(Engine::AnimationKey{time, value});
    return track;
}

Engine::AnimationTrack Eased(Engine::Node& target, Property which, std::vector<Engine::AnimationKey> keys) {
    Engine::AnimationTrack track;
    track.Target = target.GetHandle();
    track.Which = which;
    track.Keys = std::move(keys);
    return track;
}

// For from 0.1, to 0.3 and length 0.5 the keys are 0 off, 0.1 on, 0.3 off and 0.5 off, so the node
// shows just after 0.1 up to 0.3.
Engine::AnimationTrack ShowBetween(Engine::Node& target, float from, float to, float length) {
    // A visibility key holds from its time (exclusive) to the next key's (inclusive); the first one also
    // holds at time 0.
    const Engine::Vec3 on{1, 0, 0}, off{0, 0, 0};
    std::vector<std::pair<float, Engine::Vec3>> keys;
    keys.push_back({0, from <= 0 ? on : off});
    if (from > 0)
        keys.push_back({from, on});
    if (to < length)
        keys.push_back({to, off});
    // The closing key repeats the state already reached, so the track spans the whole clip.
    keys.push_back({length, to < length ? off : on});
    return Track(target, Property::Active, std::move(keys));
}

Engine::AnimationTrack Hide(Engine::Node& target, float length) {
    // Empty values are zero vectors, which mean hidden here as in ShowBetween.
    return Track(target, Property::Active, {{0, {}}, {length, {}}});
}

Engine::AnimationEvent Event(float time, std::string name, std::function<void()> call) {
    return Engine::AnimationEvent{time, std::move(name), std::move(call)};
}

Engine::AnimationClip Clip(std::string name, float length, std::vector<Engine::AnimationTrack> tracks,
                           std::vector<Engine::AnimationEvent> events, bool loop) {
    Engine::AnimationClip clip;
    clip.Name = std::move(name);
    clip.Length = length;
    clip.Loop = loop;
    clip.Tracks = std::move(tracks);
    clip.Events = std::move(events);
    return clip;
}

// With length 0.35 the deepest point comes at 0.14. Only x and y shrink; z stays 1.
Engine::AnimationTrack Press(Engine::Node& target, float length, float depth) {
    // Down quickly, then back up with a little spring past the rest size.
    return Eased(target, Property::Scale,
        {{0, Engine::Vec3::One()}, {length * 0.4f, Engine::Vec3{depth, depth, 1}, Engine::Ease::OutQuad},
            {length, Engine::Vec3::One(), Engine::Ease::OutBack}});
}

} // namespace Quillmere::Match::ClipKit

#pragma once
// Small builders for the board pieces' animator clips: tracks of keys on a node's position, scale, rotation
// or visibility, clips of a length with their tracks and named events.

#include "engine/animation/AnimationClip.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Match::ClipKit {

using Property = Engine::AnimationTrack::Property;

// Keys given as (time, value) pairs, blended linearly.
Engine::AnimationTrack Track(Engine::Node& target, Property which, std::vector<std::pair<float, Engine::Vec3>> keys);
// Keys given as (time, value, ease of the segment arriving at the key).
Engine::AnimationTrack Eased(Engine::Node& target, Property which, std::vector<Engine::AnimationKey> keys);
// The node is shown from `from` to `to` and hidden outside; `to` at or past `length` keeps it shown at the end.
Engine::AnimationTrack ShowBetween(Engine::Node& target, float from, float to, float length);
// The node stays hidden for the whole clip.
Engine::AnimationTrack Hide(Engine::Node& target, float length);
Engine::AnimationEvent Event(float time, std::string name, std::function<void()> call = {});
Engine::AnimationClip Clip(std::string name, float length, std::vector<Engine::AnimationTrack> tracks = {},
                           std::vector<Engine::AnimationEvent> events = {}, bool loop = false);
// A press: scale 1 -> `depth` -> 1 over `length`, springing back.
Engine::AnimationTrack Press(Engine::Node& target, float length, float depth);

} // namespace Quillmere::Match::ClipKit

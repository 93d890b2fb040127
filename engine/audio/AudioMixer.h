#pragma once
// The process-wide mixer: named groups in a tree under "Master". Groups live as long as the mixer, so
// sources may hold plain pointers to them, and their settings last across screen switches.

#include "engine/audio/AudioMixerGroup.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Quillmere::Engine {

class AudioMixer {
public:
    AudioMixer();

    AudioMixerGroup& Master() { return *groups.front(); }
    // A new group under `parent` (Master when null), or the existing group of that name.
    AudioMixerGroup& CreateGroup(std::string_view name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> groups;
};

} // namespace Quillmere::Engine

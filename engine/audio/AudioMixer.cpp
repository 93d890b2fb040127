/*
 * Keeps the groups in one flat list, each pointing to its parent; names stay unique because
 * CreateGroup looks a name up before adding it.
 */
#include "engine/audio/AudioMixer.h"

#include <string>

namespace Quillmere::Engine {

AudioMixer::AudioMixer() { groups.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr)); }

AudioMixerGroup& AudioMixer::CreateGroup(std::string_view name, AudioMixerGroup* parent) {
    // An existing group keeps its own parent; the `parent` argument is then ignored.
    if (AudioMixerGroup* existing = FindGroup(name))
        return *existing;
    groups.push_back(std::make_unique<AudioMixerGroup>(std::string(name), parent ? parent : &Master()));
    return *groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& group : groups)
        if (group->Name() == name)
            return group.get();
    return nullptr;
}

} // namespace Quillmere::Engine

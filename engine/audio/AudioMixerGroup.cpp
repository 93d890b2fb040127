/*
 * Stores a volume in decibels and turns it into a linear factor, multiplied up the parent chain on
 * each call, so a change to a parent needs no propagation.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/support/Log.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine {

bool AudioMixerGroup::SetFloat(std::string_view parameter, float value) {
    if (parameter != VolumeParameter) {
        Log::Warning("AudioMixer: group " + name + " has no exposed parameter \"" + std::string(parameter) + "\"");
        return false;
    }
    // NaN would pass through the clamp, so it becomes 0 dB, the unchanged volume.
    volumeDecibels = std::isnan(value) ? 0 : std::clamp(value, SilentDecibels, MaxDecibels);
    return true;
}

bool AudioMixerGroup::GetFloat(std::string_view parameter, float& value) const {
    if (parameter != VolumeParameter)
        return false;
    value = volumeDecibels;
    return true;
}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    // -20 dB gives 0.1 and 20 dB gives 10; the floor gives an exact 0 where the formula would
    // leave 0.0001.
    return decibels <= SilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    // The chain is built by AudioMixer::CreateGroup and cannot loop.
    for (const AudioMixerGroup* group = this; group; group = group->parent)
        gain *= DecibelsToGain(group->volumeDecibels);
    return gain;
}

} // namespace Quillmere::Engine

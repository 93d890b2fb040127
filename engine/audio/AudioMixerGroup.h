#pragma once
// One group of the mixer: sources routed to it are scaled by its volume, exposed as the parameter "Vol" in
// decibels (-80 is silence, 0 unchanged, positive boosts), and by the groups above it.

#include <string>
#include <string_view>

namespace Quillmere::Engine {

class AudioMixerGroup {
public:
    static constexpr const char* VolumeParameter = "Vol";
    static constexpr float SilentDecibels = -80;
    static constexpr float MaxDecibels = 20;

    AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name(std::move(name)), parent(parent) {}

    const std::string& Name() const { return name; }
    AudioMixerGroup* Parent() const { return parent; }

    // Exposed parameters. Only "Vol" exists; another name is refused (false) with a warning.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

    float VolumeDecibels() const { return volumeDecibels; }
    // Linear gain of this group and every group above it.
    float Gain() const;

    static float DecibelsToGain(float decibels);

private:
    std::string name;
    AudioMixerGroup* parent;
    float volumeDecibels = 0;
};

} // namespace Quillmere::Engine

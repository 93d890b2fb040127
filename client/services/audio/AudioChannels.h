#pragma once
// The game's two mixer groups, music and sound effects, and their mute settings. Muting sets a group's "Vol"
// parameter, so every source routed to the group goes silent while it keeps playing; the mixer is
// process-wide, so the levels last across screen switches.

#include <string_view>

namespace Quillmere::Engine {
class AudioMixerGroup;
}

namespace Quillmere::Services {

class AudioChannels {
public:
    static constexpr const char* MusicGroupName = "Music";
    static constexpr const char* EffectsGroupName = "SFX";
    // Preference floats: 1 muted, 0 on. A missing key means on.
    static constexpr const char* MusicMutedKey = "IsMusicMuted";
    static constexpr const char* EffectsMutedKey = "IsSFXMuted";
    static constexpr float MutedDecibels = -80;
    static constexpr float OnDecibels = 10;

    // Created in the shared audio system's mixer on first use.
    static Engine::AudioMixerGroup& Music();
    static Engine::AudioMixerGroup& Effects();

    // The stored choices.
    static bool IsMusicMuted();
    static bool IsEffectsMuted();
    // Store the choice and apply it to the mixer at once.
    static void SetMusicMuted(bool muted);
    static void SetEffectsMuted(bool muted);
    // Applies both stored choices to the mixer (the main menu does this when it starts).
    static void ApplyStoredSettings();

private:
    static bool IsMuted(std::string_view key);
    static void SetMuted(Engine::AudioMixerGroup& group, std::string_view key, bool muted);
    static void Apply(Engine::AudioMixerGroup& group, bool muted);
};

} // namespace Quillmere::Services

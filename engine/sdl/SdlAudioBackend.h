#pragma once
// Sound output over SDL_mixer: each voice of the audio model plays a clip loaded by name from the sound
// folder (OGG, WAV or MP3) on a mixer channel. A clip without a file is reported once and plays nothing;
// without an audio device every voice is silent, after one warning. Voices are mixed in float: gains above 1
// (groups boosted above 0 dB) are applied to the samples, up to MaxBoost, and a limiter keeps the mixed
// stream under full scale. Clips are still mastered with headroom, so that it seldom has work to do.

#include "engine/audio/AudioBackend.h"

#include <filesystem>
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Quillmere::Engine::Sdl {

struct MixerLibrary;

class OutputLimiter;

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(std::filesystem::path soundDirectory);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the audio device and decodes every clip of the sound folder, so that no frame waits for a file
    // later (a long music loop takes tens of milliseconds). False (after one warning) when there is no
    // device; the backend then stays silent.
    bool Open();
    bool IsOpen() const { return open; }

    void Play(const AudioVoiceStart& start) override;
    void Stop(AudioVoiceId voice) override;
    void SetGain(AudioVoiceId voice, float gain) override;
    bool IsFinished(AudioVoiceId voice) const override;

    static constexpr float MaxBoost = 10.0f;

    // The factor applied above the channel volume to a voice's samples (1 when its gain is at most 1),
    // 0 when it has no channel.
    float ChannelBoost(AudioVoiceId voice) const;
    // Whether the voice sounds on a channel now.
    bool IsSounding(AudioVoiceId voice) const;
    const std::set<std::string>& MissingClips() const { return missing; }

private:
    Mix_Chunk* Load(const std::string& clip);
    void LoadAll();
    int ChannelOf(AudioVoiceId voice) const;
    void ApplyGain(int channel, float gain);

    std::filesystem::path directory;
    bool open = false;
    bool triedOpen = false;
    const MixerLibrary* mixer = nullptr; // set by Open
    std::map<std::string, Mix_Chunk*> chunks;
    std::set<std::string> missing;
    // The voice each channel was last given; a channel that finished may have been handed to another.
    std::vector<AudioVoiceId> channelVoices;
    std::map<AudioVoiceId, int> voiceChannels;
    std::set<AudioVoiceId> ended;
    // Read by the mixer's thread in the boost effect.
    std::unique_ptr<std::atomic<float>[]> boosts;
    bool canBoost = false;
    // Runs on the mixer's thread after every channel has been mixed.
    std::unique_ptr<OutputLimiter> limiter;
};

} // namespace Quillmere::Engine::Sdl

#pragma once
// The audio model of the process: the mixer, the backend, the sources and their voices. Once a sound plays
// it runs as a frame system of the current world (ending voices, advancing fades, passing gain changes of
// sources and mixer groups to the backend); without a world, Update(dt) drives it.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <vector>

namespace Quillmere::Engine {

class AudioHeadlessBackend;
class AudioSource;
class AudioWorldPump;

class AudioSystem : public FrameSystem {
public:
    // Starts with a headless backend.
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Shared();

    // Voices of the old backend are stopped; what plays goes on at the next Play.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend; }
    // The recording backend when it is the one in use, else null.
    AudioHeadlessBackend* Headless() const { return headless; }
    AudioMixer& Mixer() { return mixer; }

    void Update(float dt) override;
    // Joins the current world's frame unless it already runs in a live world.
    void EnsureRunning();
    // Audio time in seconds: the unscaled clock of the world it runs in, or the sum of Update steps.
    double Time() const;

    // For AudioSource.
    AudioVoiceId StartVoice(AudioSource& source, const AudioClip& clip, bool oneShot, bool loop, float volumeScale);
    void StopVoice(AudioVoiceId voice);
    void StopVoicesOf(const AudioSource& source);
    bool IsPlaying(AudioVoiceId voice) const;
    void RefreshGains(const AudioSource& source);
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    std::uint64_t NextSerial() { return ++lastSerial; }

private:
    struct Voice {
        AudioVoiceId Id;
        const AudioSource* Source;
        float Length;
        double Start;
        bool Loop;
        float VolumeScale;
        float LastGain;
    };

    float GainOf(const Voice& voice) const;
    // The pump of the world this system runs in, or null when it runs on Update steps alone.
    AudioWorldPump* Pump() const;
    friend class AudioWorldPump;
    void Detach();

    AudioMixer mixer;
    std::unique_ptr<AudioBackend> backend;
    AudioHeadlessBackend* headless = nullptr;
    std::vector<Voice> voices;
    std::vector<AudioSource*> sources;
    std::vector<std::uint64_t> fadesDone;
    AudioWorldPump* pump = nullptr;
    std::weak_ptr<const void> pumpLife;
    double ownTime = 0;
    AudioVoiceId lastVoice = 0;
    std::uint64_t lastSerial = 0;
    LifeToken life;
};

} // namespace Quillmere::Engine

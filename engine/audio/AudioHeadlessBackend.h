#pragma once
// A silent backend that keeps a record of what played, for headless runs and tests.

#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace Quillmere::Engine {

struct AudioPlayRecord {
    AudioVoiceId Voice = 0;
    std::string Clip;
    std::string Source;
    std::string Group;
    bool OneShot = false;
    bool Loop = false;
    float Gain = 1;  // at the start
    double Time = 0;
    bool Stopped = false;
};

class AudioHeadlessBackend : public AudioBackend {
public:
    void Play(const AudioVoiceStart& start) override;
    void Stop(AudioVoiceId voice) override;
    void SetGain(AudioVoiceId voice, float gain) override;

    // Every voice started, in order.
    const std::vector<AudioPlayRecord>& Played() const { return played; }
    // The current gain of a voice that has not stopped; -1 when there is none.
    float Gain(AudioVoiceId voice) const;
    int PlayingCount() const;
    void Clear() { played.clear(); }

private:
    AudioPlayRecord* Find(AudioVoiceId voice);
    const AudioPlayRecord* Find(AudioVoiceId voice) const;

    std::vector<AudioPlayRecord> played;
    std::vector<float> gains; // parallel to played
};

} // namespace Quillmere::Engine

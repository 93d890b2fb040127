#pragma once
// The seam between the audio model and what makes sound: the model decides what plays, when and how loud;
// a backend only starts, stops and sets the gain of voices. Headless runs use AudioHeadlessBackend.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string_view>

namespace Quillmere::Engine {

using AudioVoiceId = std::uint64_t;

struct AudioVoiceStart {
    AudioVoiceId Voice = 0;
    const AudioClip& Clip;
    std::string_view Source; // name of the source that plays it
    std::string_view Group;  // name of the mixer group it goes through, empty for none
    bool OneShot = false;
    bool Loop = false;
    // Linear gain: source volume times the mixer groups' gains; may exceed 1 where groups boost.
    float Gain = 1;
    double Time = 0; // audio time of the start, seconds
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioVoiceStart& start) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual void SetGain(AudioVoiceId voice, float gain) = 0;
    // True once the backend has played a non-looping voice to its end.
    virtual bool IsFinished(AudioVoiceId voice) const {
        (void)voice;
        return false;
    }
};

} // namespace Quillmere::Engine

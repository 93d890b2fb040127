/*
 * Keeps a log of voices instead of making sound: Play appends a record, while Stop and SetGain
 * look a voice up by id and update what is kept for it. It does not override IsFinished, so voices
 * end by their clip length or by an explicit stop.
 */
#include "engine/audio/AudioHeadlessBackend.h"

#include <algorithm>

namespace Quillmere::Engine {

void AudioHeadlessBackend::Play(const AudioVoiceStart& start) {
    // The names are copied because the start only refers to them.
    played.push_back({start.Voice, start.Clip.Name, std::string(start.Source), std::string(start.Group),
                      start.OneShot, start.Loop, start.Gain, start.Time, false});
    gains.push_back(start.Gain);
}

void AudioHeadlessBackend::Stop(AudioVoiceId voice) {
    if (AudioPlayRecord* record = Find(voice))
        record->Stopped = true;
}

void AudioHeadlessBackend::SetGain(AudioVoiceId voice, float gain) {
    if (AudioPlayRecord* record = Find(voice))
        gains[static_cast<size_t>(record - played.data())] = gain;
}

float AudioHeadlessBackend::Gain(AudioVoiceId voice) const {
    const AudioPlayRecord* record = Find(voice);
    // -1 cannot be mistaken for a muted voice, whose gain is 0.
    return record && !record->Stopped ? gains[static_cast<size_t>(record - played.data())] : -1;
}

int AudioHeadlessBackend::PlayingCount() const {
    return static_cast<int>(std::count_if(played.begin(), played.end(), [](const auto& r) { return !r.Stopped; }));
}

AudioPlayRecord* AudioHeadlessBackend::Find(AudioVoiceId voice) {
    // Searches from the newest record back, so a repeated id resolves to its latest start.
    auto found = std::find_if(played.rbegin(), played.rend(), [voice](const auto& r) { return r.Voice == voice; });
    return found == played.rend() ? nullptr : &*found;
}

const AudioPlayRecord* AudioHeadlessBackend::Find(AudioVoiceId voice) const {
    return const_cast<AudioHeadlessBackend*>(this)->Find(voice);
}

} // namespace Quillmere::Engine

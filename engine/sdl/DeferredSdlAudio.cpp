#include "engine/sdl/DeferredSdlAudio.h"

#include "engine/sdl/SdlAudioBackend.h"

#include <algorithm>

namespace Quillmere::Engine::Sdl {

DeferredSdlAudio::DeferredSdlAudio(std::filesystem::path soundDirectory)
    : device(std::make_unique<SdlAudioBackend>(std::move(soundDirectory))) {
    // NOTE: SDL's audio subsystem starts here off the main thread. The main thread starts or stops no SDL
    // subsystem meanwhile (video is up before this, and the join below comes before any audio call), which
    // is what SDL's unguarded subsystem bookkeeping needs.
    opener = std::thread([this] {
        device->Open();
        opened.store(true, std::memory_order_release);
    });
}

DeferredSdlAudio::~DeferredSdlAudio() {
    if (opener.joinable())
        opener.join();
    // The device (if open) closes in SdlAudioBackend's destructor, on this thread.
}

void DeferredSdlAudio::Poll() {
    if (adopted || !opened.load(std::memory_order_acquire))
        return;
    opener.join();
    adopted = true;
    open = device->IsOpen();
    if (!open) {
        device.reset();
        waiting.clear();
        return;
    }
    for (const WaitingVoice& voice : waiting) {
        AudioVoiceStart start{voice.Voice, voice.Clip, voice.Source, voice.Group, false, true, voice.Gain, voice.Time};
        device->Play(start);
    }
    waiting.clear();
}

void DeferredSdlAudio::Play(const AudioVoiceStart& start) {
    Poll();
    if (open) {
        device->Play(start);
        return;
    }
    // One-shots that come before the device would sound late; only what loops is worth starting then.
    if (!adopted && start.Loop && start.Clip.IsValid())
        waiting.push_back({start.Voice, start.Clip, std::string(start.Source), std::string(start.Group), start.Gain,
                           start.Time});
}

void DeferredSdlAudio::Stop(AudioVoiceId voice) {
    std::erase_if(waiting, [&](const WaitingVoice& entry) { return entry.Voice == voice; });
    if (open)
        device->Stop(voice);
}

void DeferredSdlAudio::SetGain(AudioVoiceId voice, float gain) {
    for (WaitingVoice& entry : waiting)
        if (entry.Voice == voice)
            entry.Gain = gain;
    if (open)
        device->SetGain(voice, gain);
}

bool DeferredSdlAudio::IsFinished(AudioVoiceId voice) const {
    // Voices started before the device opened never reach it, so the model ends them by their length.
    return open && device->IsFinished(voice);
}

} // namespace Quillmere::Engine::Sdl

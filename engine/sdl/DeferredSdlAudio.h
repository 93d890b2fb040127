#pragma once
// Sound output whose device opens on a thread of its own, so that neither opening it (and decoding every clip)
// nor SDL's slow shutdown after a failed open can hold up a frame. Until the device is open it plays nothing, as the headless
// backend does (the audio model ends voices by their clips' lengths); looping voices started meanwhile (the
// screen's music) start on the device once it is open. Without a device it stays silent for good.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Quillmere::Engine::Sdl {

class SdlAudioBackend;

class DeferredSdlAudio : public AudioBackend {
public:
    // Starts opening the device.
    explicit DeferredSdlAudio(std::filesystem::path soundDirectory);
    // Waits for the opening thread (a failed open may still be shutting SDL's audio down).
    ~DeferredSdlAudio() override;
    DeferredSdlAudio(const DeferredSdlAudio&) = delete;
    DeferredSdlAudio& operator=(const DeferredSdlAudio&) = delete;

    // Takes the device over once the opening thread is done; call once a frame on the main thread.
    void Poll();
    // The open device, or null while it opens or when there is none.
    SdlAudioBackend* Output() const { return open ? device.get() : nullptr; }
    // True until Poll has taken over the outcome of the opening thread.
    bool Opening() const { return !adopted; }

    void Play(const AudioVoiceStart& start) override;
    void Stop(AudioVoiceId voice) override;
    void SetGain(AudioVoiceId voice, float gain) override;
    bool IsFinished(AudioVoiceId voice) const override;

private:
    // A looping voice started before the device opened, kept whole (the start's texts are views).
    struct WaitingVoice {
        AudioVoiceId Voice;
        AudioClip Clip;
        std::string Source;
        std::string Group;
        float Gain;
        double Time;
    };

    std::unique_ptr<SdlAudioBackend> device;  // written by the opening thread until `opened`
    std::atomic<bool> opened{false};
    std::thread opener;
    bool adopted = false;  // main thread: the opening thread has been joined
    bool open = false;
    std::vector<WaitingVoice> waiting;
};

} // namespace Quillmere::Engine::Sdl

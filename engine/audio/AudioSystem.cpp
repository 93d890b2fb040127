/*
 * Tracks the playing voices and decides when each ends and how loud it is, telling the backend
 * only about starts, stops and gain changes. Sources call StartVoice, which first tries to join
 * the current world through a pump; from then on the world's frame drives Update and its clock
 * gives the time. Update drops ended voices, advances fades, sends changed gains and last runs the
 * fade callbacks. System and pump can die in either order, so each checks the other's life token
 * before using its pointer.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/support/Guard.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Quillmere::Engine {

// Runs one audio system in the frame of the world that owns this pump, for as long as both live.
class AudioWorldPump : public FrameSystem {
public:
    AudioWorldPump(AudioSystem& system, World& world) : system(&system), systemLife(system.life.Weak()), world(world) {}
    ~AudioWorldPump() override {
        // The system may be gone before the world that owns this pump; its token is checked before
        // the pointer is used.
        if (!systemLife.expired())
            system->Detach();
        life.Expire();
    }

    void Update(float dt) override {
        if (!systemLife.expired())
            system->Update(dt);
    }
    World& GetWorld() const { return world; }
    std::weak_ptr<const void> Life() const { return life.Weak(); }

private:
    AudioSystem* system;
    std::weak_ptr<const void> systemLife;
    World& world;
    LifeToken life;
};

AudioSystem::AudioSystem() {
    auto recording = std::make_unique<AudioHeadlessBackend>();
    headless = recording.get();
    backend = std::move(recording);
}

AudioSystem::~AudioSystem() {
    // Expired before the pump is removed, so a pump that outlives the system no longer calls into
    // it.
    life.Expire();
    // The world keeps the pump until it ends, but takes it out of its frame now.
    if (AudioWorldPump* running = Pump())
        running->GetWorld().RemoveSystem(running);
}

// The world owns the pump, so the raw pointer is handed out only while the pump's own token lives.
AudioWorldPump* AudioSystem::Pump() const { return pumpLife.expired() ? nullptr : pump; }

AudioSystem& AudioSystem::Shared() {
    // Never destroyed: sources owned by objects that die during static destruction still find it.
    static AudioSystem* shared = new AudioSystem();
    return *shared;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> next) {
    // A null is ignored, so `backend` stays set from the constructor on.
    if (!next)
        return;
    // Voices are stopped on the backend that started them and then forgotten. Sources keep their
    // old ids, for which IsPlaying now answers false.
    for (const Voice& voice : voices)
        backend->Stop(voice.Id);
    voices.clear();
    // Read before the move empties `next`; the result is null for another kind of backend.
    headless = dynamic_cast<AudioHeadlessBackend*>(next.get());
    backend = std::move(next);
}

double AudioSystem::Time() const {
    if (AudioWorldPump* running = Pump())
        return running->GetWorld().GetClock().UnscaledTime();
    return ownTime;
}

void AudioSystem::EnsureRunning() {
    if (Pump())
        return;
    World* current = World::Current();
    // The system stays on its own time, and a later call tries again.
    if (!current)
        return;
    pump = current->AdoptSystem(std::make_unique<AudioWorldPump>(*this, *current), FrameOrder::Animation + 1);
    pumpLife = pump->Life();
}

void AudioSystem::Detach() {
    pump = nullptr;
    pumpLife.reset();
}

float AudioSystem::GainOf(const Voice& voice) const {
    // A source at 0.5 with a one-shot scale of 0.5 through a group at -20 dB (gain 0.1) comes to
    // 0.025.
    float gain = voice.Source->Volume() * voice.VolumeScale;
    if (AudioMixerGroup* group = voice.Source->Output())
        gain *= group->Gain();
    return gain;
}

AudioVoiceId AudioSystem::StartVoice(AudioSource& source, const AudioClip& clip, bool oneShot, bool loop,
                                     float volumeScale) {
    EnsureRunning();
    // Ids count from 1, which leaves 0 to mean no voice.
    Voice voice{++lastVoice, &source, clip.Length, Time(), loop, volumeScale, 0};
    // The starting gain is remembered, so SetGain is called later only when the gain differs from
    // it.
    voice.LastGain = GainOf(voice);
    voices.push_back(voice);
    AudioMixerGroup* group = source.Output();
    backend->Play({voice.Id, clip, source.Name(), group ? std::string_view(group->Name()) : std::string_view(),
                   oneShot, loop, voice.LastGain, voice.Start});
    return voice.Id;
}

void AudioSystem::StopVoice(AudioVoiceId id) {
    auto found = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.Id == id; });
    // Normal for a voice that has ended: it left the list while its source still holds the id.
    if (found == voices.end())
        return;
    voices.erase(found);
    backend->Stop(id);
}

void AudioSystem::StopVoicesOf(const AudioSource& source) {
    std::erase_if(voices, [&](const Voice& voice) {
        if (voice.Source != &source)
            return false;
        backend->Stop(voice.Id);
        return true;
    });
}

bool AudioSystem::IsPlaying(AudioVoiceId id) const {
    return id != 0 && std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.Id == id; });
}

// Sends a volume change at once instead of waiting for the next Update.
void AudioSystem::RefreshGains(const AudioSource& source) {
    for (Voice& voice : voices) {
        if (voice.Source != &source)
            continue;
        float gain = GainOf(voice);
        if (gain != voice.LastGain) {
            voice.LastGain = gain;
            backend->SetGain(voice.Id, gain);
        }
    }
}

void AudioSystem::Register(AudioSource& source) { sources.push_back(&source); }

void AudioSystem::Unregister(AudioSource& source) {
    // Voices hold a plain pointer to their source, which GainOf reads, so they must go before the
    // source does.
    StopVoicesOf(source);
    std::erase(sources, &source);
}

void AudioSystem::Update(float dt) {
    if (!Pump())
        ownTime += dt;
    const double now = Time();

    // Voices that played to their end leave; the others take the gain of their source and groups.
    std::erase_if(voices, [&](Voice& voice) {
        // A looping voice does not end here. A 1.5 s clip started at 10 ends on the first update
        // at 11.5 or later; with length 0 it ends on the first update past 10.
        bool ended = !voice.Loop && (backend->IsFinished(voice.Id) ||
                                     (voice.Length > 0 ? now - voice.Start >= voice.Length : now > voice.Start));
        if (ended) {
            backend->Stop(voice.Id);
            return true;
        }
        return false;
    });

    // Fades first, their callbacks after: a callback may destroy sources.
    fadesDone.clear();
    // Serials are kept instead of pointers, since a new source could reuse the address of one a
    // callback destroyed.
    for (AudioSource* source : sources)
        if (source->IsFading() && source->AdvanceFade(now))
            fadesDone.push_back(source->Serial());
    // Comes after the fades so that this frame's volumes reach the backend now. It also picks up
    // mixer group changes, which SetFloat does not announce.
    for (Voice& voice : voices) {
        float gain = GainOf(voice);
        if (gain != voice.LastGain) {
            voice.LastGain = gain;
            backend->SetGain(voice.Id, gain);
        }
    }
    for (std::size_t i = 0; i < fadesDone.size(); ++i) {
        std::uint64_t serial = fadesDone[i];
        auto found = std::find_if(sources.begin(), sources.end(), [serial](AudioSource* s) { return s->Serial() == serial; });
        if (found == sources.end())
            continue;
        // Taken out before the call, so the callback can start another fade on the same source
        // with a callback of its own.
        std::function<void()> done = (*found)->TakeFadeDone();
        if (done)
            Guarded([] { return std::string("Audio fade callback"); }, done);
    }
}

} // namespace Quillmere::Engine

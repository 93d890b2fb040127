/*
 * Keeps the list of playing voices, tells a replaceable backend when to play, stop or change gain,
 * and advances the fades of registered sources each frame. Starting a voice first hooks the system
 * into the current world through an anchor component, whose destruction unhooks it. Time is the
 * world's unscaled clock while that anchor lives and the system's own accumulated time otherwise.
 * Sources are held as plain pointers, so a source must be unregistered before it dies.
 */
#include "engine/AudioSystem.h"

#include "engine/AudioHeadlessBackend.h"
#include "engine/AudioMixerGroup.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/World.h"

#include <algorithm>

namespace Quillmere::Engine {

// Keeps an audio system in one world's frame for as long as that world lives.
class AudioSystemAnchor : public Component {
public:
    AudioSystemAnchor(AudioSystem& system, World& world)
        : system(&system), systemLife(system.life.Weak()), world(&world) {
        world.AddSystem(&system, FrameOrder::Animation + 1);
    }
    ~AudioSystemAnchor() override {
        world->RemoveSystem(system);
        // The system may die before the world does. Its destructor expires this token, so Detach
        // is called only on a system that still exists.
        if (!systemLife.expired())
            system->Detach();
    }

private:
    AudioSystem* system;
    std::weak_ptr<const void> systemLife;
    World* world;
};

AudioSystem::AudioSystem() {
    auto recording = std::make_unique<AudioHeadlessBackend>();
    // A non-owning view of the backend, null while a backend of another type is installed;
    // SetBackend keeps the two in step.
    headless = recording.get();
    backend = std::move(recording);
}

AudioSystem::~AudioSystem() {
    // Expired first, so that the anchor left behind in the world no longer calls Detach on this
    // object.
    life.Expire();
    if (world && anchor.IsAlive())
        world->RemoveSystem(this);
}

AudioSystem& AudioSystem::Shared() {
    // Never destroyed: sources owned by objects that die during static destruction still find it.
    static AudioSystem* shared = new AudioSystem();
    return *shared;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> next) {
    if (!next)
        return;
    // The voices were started on the old backend and the next one has had no Play call for them,
    // so they are stopped and forgotten, not carried over. A null argument leaves everything as it
    // was.
    for (const Voice& voice : voices)
        backend->Stop(voice.Id);
    voices.clear();
    headless = dynamic_cast<AudioHeadlessBackend*>(next.get());
    backend = std::move(next);
}

double AudioSystem::Time() const {
    if (world && anchor.IsAlive())
        return world->GetClock().UnscaledTime();
    return ownTime;
}

void AudioSystem::EnsureRunning() {
    if (world && anchor.IsAlive())
        return;
    // Without a world the voice still starts, timed by ownTime, and the next StartVoice tries to
    // hook in again.
    World* current = World::Current();
    if (!current)
        return;
    Node* node = current->PersistentRoot().CreateChild("[Audio]");
    auto* holder = node->AddComponent<AudioSystemAnchor>(*this, *current);
    world = current;
    anchor = holder->GetHandle();
}

float AudioSystem::GainOf(const Voice& voice) const {
    float gain = voice.Source->Volume() * voice.VolumeScale;
    if (AudioMixerGroup* group = voice.Source->Output())
        gain *= group->Gain();
    return gain;
}

AudioVoiceId AudioSystem::StartVoice(AudioSource& source, const AudioClip& clip, bool oneShot, bool loop,
                                     float volumeScale) {
    EnsureRunning();
    // The counter is raised before use, and IsPlaying treats id 0 as no voice at all.
    Voice voice{++lastVoice, &source, clip.Length, Time(), loop, volumeScale, 0};
    voice.LastGain = GainOf(voice);
    voices.push_back(voice);
    AudioMixerGroup* group = source.Output();
    backend->Play({voice.Id, clip, source.Name(), group ? std::string_view(group->Name()) : std::string_view(),
                   oneShot, loop, voice.LastGain, voice.Start});
    return voice.Id;
}

void AudioSystem::StopVoice(AudioVoiceId id) {
    auto found = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.Id == id; });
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
    StopVoicesOf(source);
    std::erase(sources, &source);
}

void AudioSystem::Update(float dt) {
    if (!(world && anchor.IsAlive()))
        ownTime += dt;
    const double now = Time();

    // Voices that played to their end leave; the others take the gain of their source and groups.
    std::erase_if(voices, [&](Voice& voice) {
        // A looping voice leaves only when it is stopped. Another ends when the backend says so or
        // its time is up: a clip of length 2.5 started at 10 ends on the first update at 12.5 or
        // later. A clip without a length ends on the first update later than its start.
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
    for (AudioSource* source : sources)
        if (source->IsFading() && source->AdvanceFade(now))
            fadesDone.push_back(source->Serial());
    // Runs after the fades have moved the volumes, so the new gain reaches the backend in the same
    // frame. Only changed gains are sent.
    for (Voice& voice : voices) {
        float gain = GainOf(voice);
        if (gain != voice.LastGain) {
            voice.LastGain = gain;
            backend->SetGain(voice.Id, gain);
        }
    }
    for (std::size_t i = 0; i < fadesDone.size(); ++i) {
        // Serials are kept instead of pointers because an earlier callback may have destroyed this
        // source; it is looked up again and skipped if gone.
        std::uint64_t serial = fadesDone[i];
        auto found = std::find_if(sources.begin(), sources.end(), [serial](AudioSource* s) { return s->Serial() == serial; });
        if (found == sources.end())
            continue;
        // Held in a local, so the function outlives its source if the callback destroys it.
        std::function<void()> done = (*found)->TakeFadeDone();
        if (done)
            done();
    }
}

} // namespace Quillmere::Engine

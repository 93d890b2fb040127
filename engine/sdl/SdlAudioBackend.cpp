#include "engine/sdl/SdlAudioBackend.h"

#include "engine/sdl/MixerLibrary.h"

#include "engine/sdl/OutputLimiter.h"
#include "engine/support/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Quillmere::Engine::Sdl {
namespace {

constexpr int Channels = 32;
// The rate and the one channel the clips are made in: mixing so loses nothing (no sound is placed left or
// right) and keeps the decoded clips a quarter of the size of 44.1 kHz stereo; SDL converts the mixed stream
// to the device's rate and channels.
constexpr int OutputChannels = 1;
constexpr int MixFrequency = 22050;

bool IsSafeName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

int Volume(float gain) {
    if (std::isnan(gain))
        return 0;
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// SDL_mixer's channel volume only attenuates; the part of a gain above 1 (a mixer group boosted above
// 0 dB) is applied by this effect on the channel's samples. They are floats, so nothing saturates here:
// the limiter on the mixed stream keeps the sum under full scale.
void BoostEffect(int, void* stream, int length, void* data) {
    const float boost = static_cast<std::atomic<float>*>(data)->load(std::memory_order_relaxed);
    if (boost <= 1.0f)
        return;
    auto* samples = static_cast<float*>(stream);
    const int count = length / static_cast<int>(sizeof(float));
    for (int i = 0; i < count; ++i)
        samples[i] *= boost;
}

void LimitEffect(void* data, Uint8* stream, int length) {
    auto* limiter = static_cast<OutputLimiter*>(data);
    static_assert(sizeof(float) == 4);
    const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * static_cast<std::size_t>(limiter->Channels()));
    limiter->Process(reinterpret_cast<float*>(stream), frames);
}

} // namespace

SdlAudioBackend::SdlAudioBackend(std::filesystem::path soundDirectory) : directory(std::move(soundDirectory)) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open)
        return;
    mixer->SetPostMix(nullptr, nullptr);
    mixer->HaltChannel(-1);
    for (auto& [name, chunk] : chunks)
        if (chunk)
            mixer->FreeChunk(chunk);
    mixer->CloseAudio();
    mixer->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open() {
    if (triedOpen)
        return open;
    triedOpen = true;
    mixer = MixerLibrary::Get();
    if (!mixer) {
        Log::Warning("audio: no SDL_mixer (" + MixerLibrary::Problem() + "); sounds are silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio output (") + SDL_GetError() + "); sounds are silent");
        return false;
    }
    mixer->Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Voices are mixed in float so that their sum may pass full scale on its way to the limiter; SDL converts
    // the limited stream to whatever the device takes.
    // No change of rate, channels or format is allowed: SDL converts to whatever the device takes, so the
    // mix is always what the boost and the limiter expect.
    if (mixer->OpenAudioDevice(MixFrequency, AUDIO_F32SYS, OutputChannels, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("audio: no audio device (") + Mix_GetError() + "); sounds are silent");
        mixer->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const int allocated = mixer->AllocateChannels(Channels);
    channelVoices.assign(static_cast<std::size_t>(std::max(allocated, 0)), 0);
    boosts = std::make_unique<std::atomic<float>[]>(channelVoices.size());
    for (std::size_t i = 0; i < channelVoices.size(); ++i)
        boosts[i].store(1.0f);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The boost and the limiter work on float samples in one channel; in any other mix gains stop at 1.
    const bool queried = mixer->QuerySpec(&frequency, &format, &channels) != 0;
    canBoost = queried && format == AUDIO_F32SYS && channels == OutputChannels;
    if (canBoost) {
        limiter = std::make_unique<OutputLimiter>(frequency, channels);
        mixer->SetPostMix(LimitEffect, limiter.get());
    }
    Log::Debug("audio: output " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels, " +
               (canBoost ? "32-bit float, limited" : "format " + std::to_string(format) + ", gains at most 1"));
    open = true;
    LoadAll();
    return true;
}

void SdlAudioBackend::LoadAll() {
    std::error_code error;
    std::set<std::string> names;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& file = it->path();
        const std::string extension = file.extension().string();
        if (extension == ".ogg" || extension == ".wav" || extension == ".mp3")
            names.insert(file.stem().string());
    }
    for (const std::string& name : names)
        Load(name);
}

Mix_Chunk* SdlAudioBackend::Load(const std::string& clip) {
    if (auto found = chunks.find(clip); found != chunks.end())
        return found->second;
    Mix_Chunk* chunk = nullptr;
    if (IsSafeName(clip)) {
        for (const char* extension : {".ogg", ".wav", ".mp3"}) {
            std::error_code error;
            const auto file = directory / (clip + extension);
            if (!std::filesystem::is_regular_file(file, error))
                continue;
            chunk = mixer->LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
            if (chunk)
                break;
            Log::Warning("audio: cannot read " + file.string() + ": " + Mix_GetError());
        }
    }
    chunks[clip] = chunk;
    if (!chunk && missing.insert(clip).second)
        Log::Warning("audio: no sound file for clip \"" + clip + "\" under " + directory.string() + "; it plays silently");
    return chunk;
}

void SdlAudioBackend::Play(const AudioVoiceStart& start) {
    if (!open || !start.Clip.IsValid())
        return;
    Mix_Chunk* chunk = Load(start.Clip.Name);
    if (!chunk)
        return;
    const int channel = mixer->PlayChannelTimed(-1, chunk, start.Loop ? -1 : 0, -1);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelVoices.size())
        return; // every channel busy: this voice is not heard
    if (AudioVoiceId previous = channelVoices[static_cast<std::size_t>(channel)]) {
        // SDL_mixer hands out only free channels: the voice that had this one has played to its end.
        voiceChannels.erase(previous);
        ended.insert(previous);
    }
    channelVoices[static_cast<std::size_t>(channel)] = start.Voice;
    voiceChannels[start.Voice] = channel;
    ApplyGain(channel, start.Gain);
    // SDL_mixer drops a channel's effects when it finishes, so each start registers it again.
    if (canBoost)
        mixer->RegisterEffect(channel, BoostEffect, nullptr, &boosts[static_cast<std::size_t>(channel)]);
}

int SdlAudioBackend::ChannelOf(AudioVoiceId voice) const {
    auto found = voiceChannels.find(voice);
    if (found == voiceChannels.end())
        return -1;
    return channelVoices[static_cast<std::size_t>(found->second)] == voice ? found->second : -1;
}

void SdlAudioBackend::Stop(AudioVoiceId voice) {
    const int channel = ChannelOf(voice);
    voiceChannels.erase(voice);
    ended.erase(voice);
    if (channel < 0)
        return;
    channelVoices[static_cast<std::size_t>(channel)] = 0;
    mixer->HaltChannel(channel);
}

void SdlAudioBackend::SetGain(AudioVoiceId voice, float gain) {
    const int channel = ChannelOf(voice);
    if (channel >= 0)
        ApplyGain(channel, gain);
}

void SdlAudioBackend::ApplyGain(int channel, float gain) {
    mixer->Volume(channel, Volume(gain));
    const float boost = canBoost && gain > 1.0f ? std::min(gain, MaxBoost) : 1.0f;
    boosts[static_cast<std::size_t>(channel)].store(boost, std::memory_order_relaxed);
}

float SdlAudioBackend::ChannelBoost(AudioVoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 ? boosts[static_cast<std::size_t>(channel)].load() : 0.0f;
}

bool SdlAudioBackend::IsSounding(AudioVoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && mixer->Playing(channel) != 0;
}

bool SdlAudioBackend::IsFinished(AudioVoiceId voice) const {
    // A voice that never got a channel (no device, no file) ends by the clip's length in the model, as it
    // would in a headless run; one that played ends when its channel falls quiet.
    if (ended.contains(voice))
        return true;
    const int channel = ChannelOf(voice);
    return channel >= 0 && mixer->Playing(channel) == 0;
}

} // namespace Quillmere::Engine::Sdl

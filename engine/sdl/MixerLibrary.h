#pragma once
// SDL_mixer, opened on first use (see SharedLibrary): the functions the window's sound needs. It is first
// asked for on the thread that opens the audio device, so its libraries load off the first frame's path.

#include <SDL_mixer.h>

#include <string>

namespace Quillmere::Engine::Sdl {

struct MixerLibrary {
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;

    // The library, opened by the first call from any thread; null when it cannot be had, and then
    // Problem() says why.
    static const MixerLibrary* Get();
    static const std::string& Problem();
};

} // namespace Quillmere::Engine::Sdl

#include "engine/sdl/MixerLibrary.h"

#include "engine/sdl/SharedLibrary.h"

namespace Quillmere::Engine::Sdl {
namespace {

SharedLibrary& Library() {
    static SharedLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

} // namespace

const MixerLibrary* MixerLibrary::Get() {
    static const MixerLibrary* const loaded = []() -> const MixerLibrary* {
        static MixerLibrary table;
        SharedLibrary& library = Library();
        const bool bound = library.Opened() && library.Bind(table.Init, "Mix_Init") &&
                           library.Bind(table.Quit, "Mix_Quit") &&
                           library.Bind(table.OpenAudioDevice, "Mix_OpenAudioDevice") &&
                           library.Bind(table.CloseAudio, "Mix_CloseAudio") &&
                           library.Bind(table.AllocateChannels, "Mix_AllocateChannels") &&
                           library.Bind(table.QuerySpec, "Mix_QuerySpec") &&
                           library.Bind(table.SetPostMix, "Mix_SetPostMix") &&
                           library.Bind(table.RegisterEffect, "Mix_RegisterEffect") &&
                           library.Bind(table.LoadWAV_RW, "Mix_LoadWAV_RW") &&
                           library.Bind(table.FreeChunk, "Mix_FreeChunk") &&
                           library.Bind(table.PlayChannelTimed, "Mix_PlayChannelTimed") &&
                           library.Bind(table.HaltChannel, "Mix_HaltChannel") && library.Bind(table.Volume, "Mix_Volume") &&
                           library.Bind(table.Playing, "Mix_Playing");
        return bound ? &table : nullptr;
    }();
    return loaded;
}

const std::string& MixerLibrary::Problem() { return Library().Problem(); }

} // namespace Quillmere::Engine::Sdl

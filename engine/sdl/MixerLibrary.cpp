/*
 * Looks up SDL_mixer's functions by name at run time and hands them out as one table; the audio
 * backend stays silent when Get() returns null.
 */
#include "engine/sdl/MixerLibrary.h"

#include "engine/support/SharedLibrary.h"

namespace Quillmere::Engine::Sdl {
namespace {

std::string problem;

bool Bind(SharedLibrary& library, MixerLibrary& table) {
    // A false result ends the chain. A function added to the struct needs its own line here, or
    // its pointer stays null.
    return library.Bind(table.Init, "Mix_Init") &&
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
           library.Bind(table.HaltChannel, "Mix_HaltChannel") &&
           library.Bind(table.Volume, "Mix_Volume") &&
           library.Bind(table.Playing, "Mix_Playing");
}

} // namespace

const MixerLibrary* MixerLibrary::Get() {
    return SharedLibrary::TableOnce<MixerLibrary>("libSDL2_mixer-2.0.so.0", Bind, problem);
}

// Empty until Get() has run, since only that call hands the string to TableOnce.
const std::string& MixerLibrary::Problem() { return problem; }

} // namespace Quillmere::Engine::Sdl

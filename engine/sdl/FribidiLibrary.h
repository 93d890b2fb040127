#pragma once
// FriBidi, opened on first use (see SharedLibrary): the functions that order a line of mixed directions.

#include <fribidi.h>

#include <string>

namespace Quillmere::Engine::Sdl {

struct FribidiLibrary {
    decltype(&::fribidi_get_bidi_types) GetBidiTypes = nullptr;
    decltype(&::fribidi_get_bracket_types) GetBracketTypes = nullptr;
    decltype(&::fribidi_get_par_direction) GetParDirection = nullptr;
    decltype(&::fribidi_get_par_embedding_levels_ex) GetParEmbeddingLevelsEx = nullptr;

    // The library, opened by the first call from any thread; null when it cannot be had, and then
    // Problem() says why.
    static const FribidiLibrary* Get();
    static const std::string& Problem();
};

} // namespace Quillmere::Engine::Sdl

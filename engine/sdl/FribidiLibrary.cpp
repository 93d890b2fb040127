#include "engine/sdl/FribidiLibrary.h"

#include "engine/sdl/SharedLibrary.h"

namespace Quillmere::Engine::Sdl {
namespace {

SharedLibrary& Library() {
    static SharedLibrary library("libfribidi.so.0");
    return library;
}

} // namespace

const FribidiLibrary* FribidiLibrary::Get() {
    static const FribidiLibrary* const loaded = []() -> const FribidiLibrary* {
        static FribidiLibrary table;
        SharedLibrary& library = Library();
        const bool bound = library.Opened() && library.Bind(table.GetBidiTypes, "fribidi_get_bidi_types") &&
                           library.Bind(table.GetBracketTypes, "fribidi_get_bracket_types") &&
                           library.Bind(table.GetParDirection, "fribidi_get_par_direction") &&
                           library.Bind(table.GetParEmbeddingLevelsEx, "fribidi_get_par_embedding_levels_ex");
        return bound ? &table : nullptr;
    }();
    return loaded;
}

const std::string& FribidiLibrary::Problem() { return Library().Problem(); }

} // namespace Quillmere::Engine::Sdl

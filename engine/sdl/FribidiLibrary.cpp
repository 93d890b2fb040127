/*
 * Fills a table of FriBidi's functions from the shared library at run time; callers reach them
 * through Get() and must check it for null.
 */
#include "engine/sdl/FribidiLibrary.h"

#include "engine/support/SharedLibrary.h"

namespace Quillmere::Engine::Sdl {
namespace {

std::string problem;

bool Bind(SharedLibrary& library, FribidiLibrary& table) {
    // A false result ends the chain, so the entries after it keep their null defaults.
    return library.Bind(table.GetBidiTypes, "fribidi_get_bidi_types") &&
           library.Bind(table.GetBracketTypes, "fribidi_get_bracket_types") &&
           library.Bind(table.GetParDirection, "fribidi_get_par_direction") &&
           library.Bind(table.GetParEmbeddingLevelsEx, "fribidi_get_par_embedding_levels_ex");
}

} // namespace

const FribidiLibrary* FribidiLibrary::Get() {
    return SharedLibrary::TableOnce<FribidiLibrary>("libfribidi.so.0", Bind, problem);
}

const std::string& FribidiLibrary::Problem() { return problem; }

} // namespace Quillmere::Engine::Sdl

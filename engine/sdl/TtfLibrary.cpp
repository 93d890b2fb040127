/*
 * Opens SDL_ttf at run time and resolves its functions by name into a table of pointers. Get hands
 * Bind and the problem string to SharedLibrary, and Problem returns that same string, so call Get
 * first and ask for the reason when it gives null.
 */
#include "engine/sdl/TtfLibrary.h"

#include "engine/support/SharedLibrary.h"

namespace Quillmere::Engine::Sdl {
namespace {

std::string problem;

// The && chain stops at the first function that fails to bind, so success means the whole table is
// filled. A field added to TtfLibrary needs its line here, or it stays null.
bool Bind(SharedLibrary& library, TtfLibrary& table) {
    return library.Bind(table.Init, "TTF_Init") &&
           library.Bind(table.Quit, "TTF_Quit") &&
           library.Bind(table.OpenFont, "TTF_OpenFont") &&
           library.Bind(table.CloseFont, "TTF_CloseFont") &&
           library.Bind(table.SetFontHinting, "TTF_SetFontHinting") &&
           library.Bind(table.SetFontOutline, "TTF_SetFontOutline") &&
           library.Bind(table.SetFontDirection, "TTF_SetFontDirection") &&
           library.Bind(table.SetFontScriptName, "TTF_SetFontScriptName") &&
           library.Bind(table.SizeUTF8, "TTF_SizeUTF8") &&
           library.Bind(table.GlyphMetrics32, "TTF_GlyphMetrics32") &&
           library.Bind(table.GlyphIsProvided32, "TTF_GlyphIsProvided32") &&
           library.Bind(table.FontAscent, "TTF_FontAscent") &&
           library.Bind(table.FontDescent, "TTF_FontDescent") &&
           library.Bind(table.FontLineSkip, "TTF_FontLineSkip") &&
           library.Bind(table.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
}

} // namespace

const TtfLibrary* TtfLibrary::Get() {
    return SharedLibrary::TableOnce<TtfLibrary>("libSDL2_ttf-2.0.so.0", Bind, problem);
}

const std::string& TtfLibrary::Problem() { return problem; }

} // namespace Quillmere::Engine::Sdl

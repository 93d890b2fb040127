#pragma once
// SDL_ttf, opened on first use (see SharedLibrary): the functions the window's text needs.

#include <SDL_ttf.h>

#include <string>

namespace Quillmere::Engine::Sdl {

struct TtfLibrary {
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_Quit) Quit = nullptr;
    decltype(&::TTF_OpenFont) OpenFont = nullptr;
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_SetFontHinting) SetFontHinting = nullptr;
    decltype(&::TTF_SetFontOutline) SetFontOutline = nullptr;
    decltype(&::TTF_SetFontDirection) SetFontDirection = nullptr;
    decltype(&::TTF_SetFontScriptName) SetFontScriptName = nullptr;
    decltype(&::TTF_SizeUTF8) SizeUTF8 = nullptr;
    decltype(&::TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
    decltype(&::TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
    decltype(&::TTF_FontAscent) FontAscent = nullptr;
    decltype(&::TTF_FontDescent) FontDescent = nullptr;
    decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;

    // The library, opened by the first call from any thread; null when it cannot be had, and then
    // Problem() says why.
    static const TtfLibrary* Get();
    static const std::string& Problem();
};

} // namespace Quillmere::Engine::Sdl

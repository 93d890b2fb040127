/*
 * Turns a font name into a Latin and an Arabic font file, and keeps opened fonts for reuse.
 * Resolve only chooses paths; Get opens a file at a size and outline, or returns the font already
 * open, and stamps it with the frame number. EndFrame advances that number and closes fonts that
 * have gone unused. The library owns the fonts, so callers should ask Get again in each frame
 * rather than keep the pointer. Get returns null unless Start has succeeded.
 */
#include "engine/sdl/FontLibrary.h"

#include "engine/sdl/TtfLibrary.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Quillmere::Engine::Sdl {
namespace {

// A soft limit: fonts used in the frame just ended stay open even above it.
constexpr std::size_t KeptFonts = 48;
constexpr std::uint64_t IdleFrames = 600;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool Contains(const std::string& haystack, std::string_view needle) { return haystack.find(needle) != std::string::npos; }

// A plain file name: no directories, nothing that climbs out of the font directory.
bool IsPlainFontFile(std::string_view name) {
    const std::string lower = Lower(name);
    const bool fontFile = lower.ends_with(".ttf") || lower.ends_with(".otf");
    return fontFile && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

} // namespace

FontLibrary::FontLibrary(std::filesystem::path fontDirectory, bool start) : directory(std::move(fontDirectory)) {
    if (start)
        Start();
}

void FontLibrary::Start() {
    ttf = TtfLibrary::Get();
    if (!ttf) {
        Log::Error("fonts: no SDL_ttf (" + TtfLibrary::Problem() + "); labels stay empty");
        return;
    }
    ttfStarted = ttf->Init() == 0;
    if (!ttfStarted)
        Log::Error(std::string("fonts: SDL_ttf did not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    if (!ttf)
        return;
    // SDL_ttf needs its fonts closed before it is shut down.
    for (auto& [key, open] : fonts)
        ttf->CloseFont(open.Font);
    fonts.clear();
    if (ttfStarted)
        ttf->Quit();
}

// Bold files are not required, since Pick falls back to the regular ones.
bool FontLibrary::Available() const {
    std::error_code error;
    return ttfStarted && std::filesystem::exists(directory / "NotoSans-Regular.ttf", error) &&
           std::filesystem::exists(directory / "NotoSansArabic-Regular.ttf", error);
}

std::filesystem::path FontLibrary::Pick(std::string_view regular, std::string_view bold, bool wantBold) const {
    std::error_code error;
    if (wantBold && std::filesystem::exists(directory / bold, error))
        return directory / bold;
    return directory / regular;
}

FontChoice FontLibrary::Resolve(std::string_view fontName) {
    const std::string name = Lower(fontName);
    const bool bold = Contains(name, "bold");
    FontChoice choice{Pick("NotoSans-Regular.ttf", "NotoSans-Bold.ttf", bold),
        Pick("NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", bold)};
    if (name.empty())
        return choice;
    if (IsPlainFontFile(fontName)) {
        std::error_code error;
        // A file replaces one side only: "MyArabic-Bold.ttf" becomes the Arabic choice, while
        // Latin keeps the bold Noto Sans, or the regular one if there is no bold file.
        const auto file = directory / std::string(fontName);
        if (std::filesystem::exists(file, error)) {
            (Contains(name, "arabic") ? choice.Arabic : choice.Latin) = file;
            return choice;
        }
    }
    // These words only decide whether to warn; the choice itself is already made.
    const bool known = Contains(name, "arabic") || Contains(name, "farsi") || Contains(name, "persian") ||
                       Contains(name, "noto") || Contains(name, "english") || Contains(name, "latin") || bold;
    if (!known && warned.insert(std::string(fontName)).second)
        Log::Warning("fonts: unknown font \"" + std::string(fontName) + "\"; drawing it with Noto Sans");
    return choice;
}

TTF_Font* FontLibrary::Get(const std::filesystem::path& file, int pixelSize, int outline) {
    if (!ttfStarted)
        return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    outline = std::clamp(outline, 0, 64);
    // Clamping comes first, so sizes 0 and 1 share one entry. The outline is part of the key
    // because it is a setting of the opened font: changing it on a shared one would alter plain
    // text too.
    Key key{file.string(), pixelSize, outline};
    if (auto found = fonts.find(key); found != fonts.end()) {
        found->second.LastUsed = frame;
        return found->second.Font;
    }
    TTF_Font* font = ttf->OpenFont(file.c_str(), pixelSize);
    if (!font) {
        // A failed open is not remembered, so each call tries the file again, but the error is
        // logged once per path.
        if (warned.insert(file.string()).second)
            Log::Error("fonts: cannot open " + file.string() + ": " + TTF_GetError());
        return nullptr;
    }
    ttf->SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0)
        ttf->SetFontOutline(font, outline);
    fonts.emplace(key, Open{font, frame});
    return font;
}

void FontLibrary::EndFrame() {
    ++frame;
    if (fonts.size() <= KeptFonts)
        return;
    std::vector<std::pair<std::uint64_t, Key>> idle;
    // The counter has just gone up, so a font used in the frame that ended is 1 behind and is
    // spared. Keys are copied because the last loop erases from fonts.
    for (auto& [key, open] : fonts)
        if (frame - open.LastUsed > 1)
            idle.emplace_back(open.LastUsed, key);
    std::sort(idle.begin(), idle.end());
    for (auto& [used, key] : idle) {
        // Longest unused go first. With 50 open, two idle fonts are closed whatever their age;
        // once 48 are left, only those unused for 600 frames or more still go.
        if (fonts.size() <= KeptFonts && frame - used < IdleFrames)
            break;
        ttf->CloseFont(fonts[key].Font);
        fonts.erase(key);
    }
}

} // namespace Quillmere::Engine::Sdl

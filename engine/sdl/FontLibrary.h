#pragma once
// The fonts of the window: picks font files for a label's font name (a Latin and an Arabic face, so
// that a line mixing Persian and Latin letters finds glyphs for both) and keeps them open by size.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace Quillmere::Engine::Sdl {

struct TtfLibrary;

struct FontChoice {
    std::filesystem::path Latin;
    std::filesystem::path Arabic;
};

class FontLibrary {
public:
    // Debian's fonts-noto-core.
    static constexpr const char* DefaultDirectory = "/usr/share/fonts/truetype/noto";

    // Starts at once, or (start false) once Start is called.
    explicit FontLibrary(std::filesystem::path directory = DefaultDirectory, bool start = true);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Opens SDL_ttf. It may run on another thread, and nothing else may be called before it has returned.
    void Start();
    // Whether the regular Latin and Arabic faces exist.
    bool Available() const;
    // Names mentioning "Arabic", "Farsi" or "Persian" choose that face for Arabic script, "Bold" the bold
    // weight; a bare file name of the font directory ("NotoSansArabic-Bold.ttf") is taken as it is.
    FontChoice Resolve(std::string_view fontName);
    // An open font at a pixel size with an outline of `outline` pixels (0: none); null when it cannot
    // be opened (reported once per file).
    TTF_Font* Get(const std::filesystem::path& file, int pixelSize, int outline = 0);
    // Closes the fonts not used for a while. Fonts handed out stay valid until then.
    void EndFrame();
    std::size_t OpenCount() const { return fonts.size(); }

private:
    struct Open {
        TTF_Font* Font;
        std::uint64_t LastUsed;
    };
    using Key = std::tuple<std::string, int, int>;

    std::filesystem::path Pick(std::string_view regular, std::string_view bold, bool wantBold) const;

    std::filesystem::path directory;
    std::map<Key, Open> fonts;
    std::set<std::string> warned;
    std::uint64_t frame = 0;
    const TtfLibrary* ttf = nullptr; // null when SDL_ttf cannot be had
    bool ttfStarted = false;
};

} // namespace Quillmere::Engine::Sdl

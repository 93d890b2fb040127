#pragma once
// Rasterises SVG documents on threads of its own, for sprites that change size on screen (a popup opening,
// a token's pop): the frame goes on with the raster the sprite already has while the sharper one is made,
// instead of stopping for it. The threads start with the first requests and stop with the rasteriser.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

struct SDL_Surface;

namespace Quillmere::Engine::Sdl {

class SvgRasteriser {
public:
    struct Finished {
        std::string Name;
        int Width = 0;
        int Height = 0;
        SDL_Surface* Surface = nullptr; // the taker frees it; null when the document could not be drawn
    };

    SvgRasteriser() = default;
    ~SvgRasteriser();
    SvgRasteriser(const SvgRasteriser&) = delete;
    SvgRasteriser& operator=(const SvgRasteriser&) = delete;

    // The document drawn at this size, here and now.
    static SDL_Surface* Rasterise(const std::vector<char>& document, int width, int height);
    // The document drawn at this size into a PNG file (the desktop's icons); false when either step failed.
    static bool RasteriseToPng(const std::vector<char>& document, int width, int height, const std::string& file);

    // Asks for the document under this name at this size; a request already waiting or being made is not
    // made twice.
    void Request(const std::string& name, std::shared_ptr<const std::vector<char>> document, int width, int height);
    bool Requested(const std::string& name, int width, int height) const;
    // The rasters made since the last call.
    std::vector<Finished> TakeFinished();
    // Waits until every request so far is finished (for tests and shutdown).
    void WaitIdle();

    // Documents made at once: a large backdrop does not hold up the smaller pictures asked for with it
    // (the first screen's, made while the window's renderer is being made).
    static constexpr std::size_t Workers = 2;

private:
    using Key = std::tuple<std::string, int, int>;
    struct Job {
        Key Wanted;
        std::shared_ptr<const std::vector<char>> Document;
    };

    void Run();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    std::set<Key> requested; // waiting, being made, or made and not yet taken
    std::vector<Finished> finished;
    int working = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};

} // namespace Quillmere::Engine::Sdl

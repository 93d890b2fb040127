/*
 * Draws SVG documents into SDL surfaces, either directly on the calling thread or through a queue
 * served by worker threads. Request queues a job, Run takes it out, draws it without holding the
 * lock and stores the result in finished, and TakeFinished hands the results over. The queue, the
 * results and the counters are shared under one mutex, and idle workers sleep on wake.
 */
#include "engine/sdl/SvgRasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Quillmere::Engine::Sdl {

// The lock is released before joining, since a worker still drawing needs it to store its raster.
// Only after the join can finished no longer grow, so the surfaces nobody took are freed last.
SvgRasteriser::~SvgRasteriser() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    for (std::thread& worker : workers)
        worker.join();
    for (Finished& done : finished)
        SDL_FreeSurface(done.Surface);
}

SDL_Surface* SvgRasteriser::Rasterise(const std::vector<char>& document, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    // The sized SVG loader leaves the stream open, so it is closed here whether or not drawing
    // succeeded.
    if (rw)
        SDL_RWclose(rw);
    return surface;
}

bool SvgRasteriser::RasteriseToPng(const std::vector<char>& document, int width, int height, const std::string& file) {
    SDL_Surface* surface = Rasterise(document, width, height);
    if (!surface)
        return false;
    const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

void SvgRasteriser::Request(const std::string& name, std::shared_ptr<const std::vector<char>> document, int width,
    int height) {
    if (!document)
        return;
    {
        std::lock_guard lock(mutex);
        Key key{name, width, height};
        if (stopping || !requested.insert(key).second)
            return;
        // With one thread busy, a new job gives 1 + 1 > 1 and starts the second thread; with that
        // thread idle, 1 + 0 > 1 fails and it is reused.
        jobs.push_back({std::move(key), std::move(document)});
        // Another thread only for a request that would wait behind one being made.
        if (workers.size() < Workers && jobs.size() + static_cast<std::size_t>(working) > workers.size())
            workers.emplace_back([this] { Run(); });
    }
    wake.notify_one();
}

bool SvgRasteriser::Requested(const std::string& name, int width, int height) const {
    std::lock_guard lock(mutex);
    return requested.count(Key{name, width, height}) > 0;
}

std::vector<SvgRasteriser::Finished> SvgRasteriser::TakeFinished() {
    std::lock_guard lock(mutex);
    std::vector<Finished> taken;
    taken.swap(finished);
    for (const Finished& done : taken)
        requested.erase(Key{done.Name, done.Width, done.Height});
    return taken;
}

void SvgRasteriser::WaitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return jobs.empty() && working == 0; });
}

void SvgRasteriser::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping)
            return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        ++working;
        lock.unlock();
        const auto& [name, width, height] = job.Wanted;
        SDL_Surface* surface = Rasterise(*job.Document, width, height);
        // In the texture atlas's pixel format already, which spares the main thread the conversion.
        if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
                SDL_FreeSurface(surface);
                surface = argb;
            }
        }
        lock.lock();
        --working;
        // A null surface is stored as well, so that TakeFinished releases its key and the same
        // size can be asked for again.
        finished.push_back({name, width, height, surface});
        if (jobs.empty() && working == 0)
            idle.notify_all();
    }
}

} // namespace Quillmere::Engine::Sdl

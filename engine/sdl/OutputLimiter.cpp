#include "engine/sdl/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine::Sdl {

OutputLimiter::OutputLimiter(int sampleRate, int channelCount, float ceilingLevel, float releaseSeconds)
    : channels(std::max(channelCount, 1)), ceiling(std::clamp(ceilingLevel, 0.01f, 1.0f)) {
    // A one-pole return to unity: after `releaseSeconds` about 95 % of the reduction has gone.
    const float frames = std::max(releaseSeconds, 0.001f) * static_cast<float>(std::max(sampleRate, 1));
    release = 1.0f - std::exp(-3.0f / frames);
}

void OutputLimiter::Process(float* samples, std::size_t frames) {
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float* at = samples + frame * width;
        float peak = 0;
        for (std::size_t c = 0; c < width; ++c) {
            if (!std::isfinite(at[c]))
                at[c] = 0;
            peak = std::max(peak, std::fabs(at[c]));
        }
        gain += (1.0f - gain) * release;
        // Every channel takes the same gain, so that a loud left never moves the picture to the right.
        if (peak * gain > ceiling)
            gain = ceiling / peak;
        // The clamp only takes the rounding of ceiling / peak back to the ceiling.
        if (gain < 1.0f)
            for (std::size_t c = 0; c < width; ++c)
                at[c] = std::clamp(at[c] * gain, -ceiling, ceiling);
    }
}

} // namespace Quillmere::Engine::Sdl

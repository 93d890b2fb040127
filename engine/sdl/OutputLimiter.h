#pragma once
// The last stage of the sound output: a peak limiter on the mixed float stream. Voices are mixed in float,
// so a mixer group boosted above 0 dB or a few loud effects at once may sum beyond full scale; the limiter
// turns the whole frame down just enough to stay under its ceiling (at once, so no sample ever passes it)
// and lets the gain come back smoothly, instead of the device squaring the peaks off.

#include <cstddef>

namespace Quillmere::Engine::Sdl {

class OutputLimiter {
public:
    // -1 dBFS: room for the device's own conversion and resampling after this stage.
    static constexpr float DefaultCeiling = 0.891f;
    static constexpr float DefaultReleaseSeconds = 0.25f;

    OutputLimiter(int sampleRate, int channels, float ceiling = DefaultCeiling,
                  float releaseSeconds = DefaultReleaseSeconds);

    // Limits `frames` interleaved frames in place. A sample that is not a finite number is silenced.
    void Process(float* samples, std::size_t frames);

    // The gain applied to the last frame: 1 when nothing was limited lately.
    float Gain() const { return gain; }
    float Ceiling() const { return ceiling; }
    int Channels() const { return channels; }

private:
    int channels;
    float ceiling;
    // The share of the distance back to unity gain recovered each frame.
    float release;
    float gain = 1;
};

} // namespace Quillmere::Engine::Sdl

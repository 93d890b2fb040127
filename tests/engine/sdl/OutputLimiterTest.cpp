/*
 * Runs generated stereo buffers through the limiter, which changes them in place, and inspects the
 * samples that come out. Quiet sound has to stay exactly as it was, loud sound has to end just
 * under the ceiling, and both channels have to be scaled alike. The limiter carries its gain from
 * one call to the next, so recovery is tested by passing a second buffer to the same object.
 */
#include "engine/sdl/OutputLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Quillmere::Engine::Sdl {
namespace {

constexpr int Rate = 44100;

// Interleaved stereo: a 440 Hz tone at `left` and `right` amplitudes for `seconds`.
std::vector<float> Tone(float left, float right, float seconds) {
    // Half a second gives 22050 frames and so 44100 floats, because each frame holds two samples.
    const auto frames = static_cast<std::size_t>(seconds * Rate);
    std::vector<float> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        // Both channels share this value, so their ratio is right over left in every frame where
        // it is not zero.
        const float s = std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / Rate);
        out[2 * i] = left * s;
        out[2 * i + 1] = right * s;
    }
    return out;
}

// The start is an index into the samples, not a frame number. An empty range gives 0.
float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(OutputLimiterTest, SoundUnderTheCeilingPassesUnchanged) {
    OutputLimiter limiter(Rate, 2);
    std::vector<float> quiet = Tone(0.5f, 0.3f, 0.5f);
    const std::vector<float> before = quiet;
    // Process counts frames, so the number of floats is halved.
    limiter.Process(quiet.data(), quiet.size() / 2);
    EXPECT_EQ(quiet, before);
    EXPECT_FLOAT_EQ(limiter.Gain(), 1.0f);
}

// Sums as loud as a full-scale effect boosted by +10 dB (about 2.85) never leave the ceiling, and the level
// comes back once they have passed.
TEST(OutputLimiterTest, LoudSumsStayUnderTheCeilingAndTheLevelComesBack) {
    for (float loud : {1.05f, 2.85f, 9.0f}) {
        OutputLimiter limiter(Rate, 2);
        std::vector<float> burst = Tone(loud, loud, 0.3f);
        limiter.Process(burst.data(), burst.size() / 2);
        EXPECT_LE(Peak(burst), OutputLimiter::DefaultCeiling) << loud;
        EXPECT_GT(Peak(burst), OutputLimiter::DefaultCeiling * 0.99f) << "turned down more than needed, " << loud;

        std::vector<float> after = Tone(0.5f, 0.5f, 1.0f);
        limiter.Process(after.data(), after.size() / 2);
        // One second is 88200 floats, so this is index 66150, or 0.75 seconds in. The gain has
        // that long to recover before the level is measured.
        const std::size_t lastQuarter = after.size() * 3 / 4;
        EXPECT_NEAR(Peak(after, lastQuarter), 0.5f, 0.005f) << loud;
    }
}

TEST(OutputLimiterTest, BothChannelsTakeTheSameGain) {
    OutputLimiter limiter(Rate, 2);
    std::vector<float> wide = Tone(3.0f, 0.6f, 0.2f);
    limiter.Process(wide.data(), wide.size() / 2);
    for (std::size_t i = 0; i < wide.size(); i += 2) {
        // Near the zero crossings the division would magnify rounding errors, so those frames are
        // skipped. Elsewhere 0.6 / 3.0 has to stay 0.2.
        if (std::fabs(wide[i]) > 0.05f) {
            ASSERT_NEAR(wide[i + 1] / wide[i], 0.2f, 1e-3f) << "frame " << i / 2;
        }
    }
}

TEST(OutputLimiterTest, SamplesThatAreNoNumberAreSilenced) {
    OutputLimiter limiter(Rate, 2);
    std::vector<float> bad{std::numeric_limits<float>::quiet_NaN(), 0.2f, std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), 0.3f, 0.3f};
    limiter.Process(bad.data(), 3);
    // Only the bad samples become 0. The 0.2 beside the NaN is kept, and the last frame shows that
    // the infinities before it did not pull the gain down.
    EXPECT_EQ(bad, (std::vector<float>{0, 0.2f, 0, 0, 0.3f, 0.3f}));
}

} // namespace
} // namespace Quillmere::Engine::Sdl

/*
 * Plays a generated tone through the SDL backend and checks which voices sound, what gets logged
 * and how gain is applied. The fixture writes the tone into a temporary directory and captures the
 * log; a test then picks an SDL driver through the environment, builds its backend on that
 * directory and opens it. The driver must be set before Open, since SDL reads the variable when
 * audio starts.
 */
#include "engine/sdl/SdlAudioBackend.h"

#include "engine/support/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Quillmere::Engine::Sdl {
namespace {

// Lowest byte first, whatever the machine's own order: 22050 is 0x5622, so four bytes come out as
// 22 56 00 00.
void WriteLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A second of a quiet tone as 16-bit mono WAV.
void WriteTone(const std::filesystem::path& file) {
    const std::uint32_t rate = 22050, samples = rate;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of headers plus 2 per
    // sample, here 36 + 44100 = 44136.
    WriteLittleEndian(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);
    WriteLittleEndian(out, 1, 2);
    WriteLittleEndian(out, 1, 2);
    WriteLittleEndian(out, rate, 4);
    WriteLittleEndian(out, rate * 2, 4);
    WriteLittleEndian(out, 2, 2);
    WriteLittleEndian(out, 16, 2);
    out.write("data", 4);
    WriteLittleEndian(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
        WriteLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(800 * std::sin(i * 0.06))), 2);
}

class SdlAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        directory = sounds.Path();
        WriteTone(directory / "tone.wav");
    }
    // The environment outlives a test, so the driver is cleared here and cannot leak into the next
    // one.
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    int Warnings() const { return static_cast<int>(log.Lines(Log::Level::Warning).size()); }

    AudioVoiceStart Start(AudioVoiceId voice, const AudioClip& clip, bool loop = false) {
        return {voice, clip, "Source", "", false, loop, 1.0f, 0};
    }

    TestSupport::LogCapture log;
    TestSupport::TemporaryDirectory sounds{"quillmere-sounds"};
    std::filesystem::path directory;
};

TEST_F(SdlAudioBackendTest, ClipsPlayByNameAndStop) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend backend(directory);
    ASSERT_TRUE(backend.Open());
    const AudioClip tone{"tone", 1.0f};
    backend.Play(Start(1, tone, true));
    backend.Play(Start(2, tone));
    EXPECT_TRUE(backend.IsSounding(1));
    EXPECT_TRUE(backend.IsSounding(2));
    EXPECT_FALSE(backend.IsFinished(1));
    backend.SetGain(1, 0.25f);
    // NaN must be taken without a warning; the count at the end covers this call too.
    backend.SetGain(1, NAN);
    backend.Stop(1);
    EXPECT_FALSE(backend.IsSounding(1));
    EXPECT_TRUE(backend.IsSounding(2));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SdlAudioBackendTest, MissingClipIsReportedOnceAndPlaysNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend backend(directory);
    ASSERT_TRUE(backend.Open());
    const AudioClip missing{"no_such_clip", 0.5f};
    const AudioClip outside{"../tone", 0.5f};
    backend.Play(Start(1, missing));
    backend.Play(Start(2, missing));
    backend.Play(Start(3, outside));
    // Three plays, two warnings: voices 1 and 2 share a missing name, and the name that leads out
    // of the sound directory counts as missing too.
    EXPECT_EQ(Warnings(), 2);
    EXPECT_EQ(backend.MissingClips().size(), 2u);
    EXPECT_FALSE(backend.IsSounding(1));
    // The model ends it by the clip's length, as a headless run would.
    EXPECT_FALSE(backend.IsFinished(1));
}

TEST_F(SdlAudioBackendTest, WithoutADeviceEverythingIsSilentAfterOneWarning) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlAudioBackend backend(directory);
    EXPECT_FALSE(backend.Open());
    // A second failed Open adds no warning, and the calls below on the closed backend must stay
    // quiet as well.
    EXPECT_FALSE(backend.Open());
    const AudioClip tone{"tone", 1.0f};
    backend.Play(Start(1, tone));
    backend.SetGain(1, 0.5f);
    backend.Stop(1);
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_FALSE(backend.IsSounding(1));
    EXPECT_EQ(Warnings(), 1);
}

} // namespace
} // namespace Quillmere::Engine::Sdl

namespace Quillmere::Engine::Sdl {
namespace {

// A mixer group above 0 dB must make its sources louder, not stop at the channel's full volume.
TEST_F(SdlAudioBackendTest, GainsAboveOneBoostTheSamplesUpToTheLimit) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend backend(directory);
    ASSERT_TRUE(backend.Open());
    const AudioClip tone{"tone", 1.0f};
    AudioVoiceStart start = Start(1, tone, true);
    start.Gain = 3.1623f; // +10 dB
    backend.Play(start);
    EXPECT_NEAR(backend.ChannelBoost(1), 3.1623f, 1e-4f);
    struct Case {
        float Gain, Boost;
    } cases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {50.0f, SdlAudioBackend::MaxBoost}, {NAN, 1.0f}};
    // One voice runs through all the cases, so the boost must also come down again: NaN after 50
    // gives 1, not the limit left by the case before.
    for (const Case& c : cases) {
        backend.SetGain(1, c.Gain);
        EXPECT_FLOAT_EQ(backend.ChannelBoost(1), c.Boost) << c.Gain;
    }
    // A voice that was never played reports 0, while the playing voice above stays at 1 or more.
    EXPECT_EQ(backend.ChannelBoost(99), 0.0f);
}

} // namespace
} // namespace Quillmere::Engine::Sdl

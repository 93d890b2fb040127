#include "engine/sdl/DeferredSdlAudio.h"

#include "engine/sdl/SdlAudioBackend.h"
#include "engine/support/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace Quillmere::Engine::Sdl {
namespace {

// A second of a quiet tone as 16-bit mono WAV.
void WriteTone(const std::filesystem::path& file) {
    const std::uint32_t rate = 22050, samples = rate;
    std::ofstream out(file, std::ios::binary);
    // Writes the lowest byte first, as WAV requires: 44136 in four bytes becomes 68 AC 00 00 in
    // hexadecimal.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 36 remaining header bytes plus 44100 of samples.
    put(36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    // The format block: 16 bytes long, PCM, one channel, then the sample rate, bytes per second,
    // bytes per sample frame and bits per sample.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(samples * 2, 4);
    // The cast to unsigned keeps the bits of negative samples, so -800 is written as FCE0, low
    // byte first.
    for (std::uint32_t i = 0; i < samples; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(800 * std::sin(i * 0.06))), 2);
}

class DeferredSdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        directory = std::filesystem::temp_directory_path() / ("quillmere-deferred-sounds-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        WriteTone(directory / "tone.wav");
        Log::SetConsole(false);
    }
    void TearDown() override {
        Log::SetConsole(true);
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code error;
        std::filesystem::remove_all(directory, error);
        // The variable belongs to the whole process and would otherwise reach the next test.
        unsetenv("SDL_AUDIODRIVER");
    }

    // Polls as the frame loop would, until the opening thread's outcome is taken over.
    static void PollUntilSettled(DeferredSdlAudio& audio) {
        // Gives up after 500 rounds of 10 milliseconds, about five seconds, so a stuck opening
        // fails instead of hanging.
        for (int frame = 0; frame < 500 && audio.Opening(); ++frame) {
            audio.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(audio.Opening()) << "the device never finished opening";
    }

    AudioVoiceStart Start(AudioVoiceId voice, bool loop) {
        return {voice, tone, "Source", "", !loop, loop, 1.0f, 0};
    }

    std::filesystem::path directory;
    // The name matches the tone.wav written by SetUp, and the length matches its one second of
    // samples.
    const AudioClip tone{"tone", 1.0f};
};

TEST_F(DeferredSdlAudioTest, MusicStartedWhileTheDeviceOpensPlaysOnItOnceOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DeferredSdlAudio audio(directory);
    // What the first frames start, before any Poll could have taken the device over.
    audio.Play(Start(1, true));   // the screen's music
    audio.Play(Start(2, false));  // a click: it would sound late, so it is dropped
    // On a busy machine the device may open before these calls end, and then the click rightly plays at once.
    const bool clickCameBeforeTheDevice = audio.Opening();
    audio.Play(Start(3, true));
    audio.Stop(3);                // stopped before the device came
    EXPECT_FALSE(audio.IsFinished(1));
    PollUntilSettled(audio);
    SdlAudioBackend* device = audio.Output();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsSounding(1));
    if (clickCameBeforeTheDevice) {
        EXPECT_FALSE(device->IsSounding(2));
    }
    EXPECT_FALSE(device->IsSounding(3));
    audio.Play(Start(4, false));
    EXPECT_TRUE(device->IsSounding(4)) << "once open, voices go straight to the device";
    audio.Stop(1);
    EXPECT_FALSE(device->IsSounding(1));
}

TEST_F(DeferredSdlAudioTest, WithoutADeviceItStaysSilentAndVoicesEndByTheirLength) {
    // No driver has this name, so opening fails, yet Opening must still turn false.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    DeferredSdlAudio audio(directory);
    audio.Play(Start(1, true));
    PollUntilSettled(audio);
    EXPECT_EQ(audio.Output(), nullptr);
    audio.Play(Start(2, false));
    audio.SetGain(2, 0.5f);
    EXPECT_FALSE(audio.IsFinished(2)) << "the audio model ends a voice without a device by its clip's length";
    audio.Stop(2);
}

} // namespace
} // namespace Quillmere::Engine::Sdl

// The game's sound catalogue as the layout fills it: every clip with a length has its file, so what the
// screens play is heard.

#include "AudioFixture.h"

#include "client/services/audio/AudioLayout.h"

#include <filesystem>

namespace Quillmere::Services::Testing {
namespace {

bool HasSoundFile(const std::string& name) {
    const std::filesystem::path directory = std::filesystem::path(QUILLMERE_ASSETS_DIR) / "sounds";
    for (const char* extension : {".ogg", ".wav", ".mp3"})
        if (std::filesystem::is_regular_file(directory / (name + extension)))
            return true;
    return false;
}

TEST_F(AudioTest, ClipsTheScreensPlayHaveTheirFiles) {
    AudioManager* audio = AudioLayout::Build(world.Root(), AudioLayout::MenuMusic());
    const std::vector<const Engine::AudioClip*> played{&audio->menuMusic, &audio->tapBtn, &audio->coinCollect,
                                                       &audio->trophyCollect, &audio->wheel, &audio->music.Clip()};
    for (const Engine::AudioClip* clip : played) {
        SCOPED_TRACE(clip->Name);
        EXPECT_GT(clip->Length, 0);
        EXPECT_TRUE(HasSoundFile(clip->Name));
    }
}

} // namespace
} // namespace Quillmere::Services::Testing

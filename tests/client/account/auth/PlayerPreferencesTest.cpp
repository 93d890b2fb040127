// The player's profile is read and written under the keys that earlier runs stored it with: a store file
// written by another run reads the same through the accessors, and what the accessors write is found in the
// file under those keys.

#include "client/account/auth/PlayerPreferences.h"
#include "engine/support/Preferences.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace Quillmere::Account {
namespace {

class PlayerPreferencesTest : public ::testing::Test {
protected:
    ~PlayerPreferencesTest() override { Engine::Preferences::CloseShared(); }

    std::filesystem::path File() const { return directory.Path() / Engine::Preferences::FileName; }

    TestSupport::TemporaryDirectory directory{"quillmere-player-preferences"};
};

TEST_F(PlayerPreferencesTest, AStoreWrittenByAnEarlierRunReadsTheSame) {
    {
        auto earlier = Engine::Preferences::Open(File());
        ASSERT_TRUE(earlier->Persistent());
        earlier->SetInt("PlayerID", 4021);
        earlier->SetInt("PlayerAvatar", 7);
        earlier->SetString("Username", "Rostam");
        earlier->SetInt("Coin", 1500);
        earlier->SetInt("Trophy", 320);
        earlier->SetString("Email", "rostam@example.com");
    }
    ASSERT_EQ(Engine::Preferences::OpenShared(directory.Path()), Engine::PreferencesOpenResult::Opened);
    EXPECT_EQ(PlayerPreferences::PlayerID(), 4021);
    EXPECT_EQ(PlayerPreferences::PlayerAvatar(), 7);
    EXPECT_EQ(PlayerPreferences::Username(), "Rostam");
    EXPECT_EQ(PlayerPreferences::Coin(), 1500);
    EXPECT_EQ(PlayerPreferences::Trophy(), 320);
    EXPECT_EQ(PlayerPreferences::Email(), "rostam@example.com");
}

TEST_F(PlayerPreferencesTest, WhatIsWrittenIsStoredUnderTheSameKeys) {
    Engine::Preferences::OpenShared(directory.Path());
    EXPECT_TRUE(PlayerPreferences::SetPlayerID(4021));
    EXPECT_TRUE(PlayerPreferences::SetPlayerAvatar(7));
    EXPECT_TRUE(PlayerPreferences::SetUsername("Rostam"));
    EXPECT_TRUE(PlayerPreferences::SetCoin(1500));
    EXPECT_TRUE(PlayerPreferences::SetTrophy(320));
    EXPECT_TRUE(PlayerPreferences::SetEmail("rostam@example.com"));
    Engine::Preferences::CloseShared();

    auto later = Engine::Preferences::Open(File());
    EXPECT_EQ(later->GetInt("PlayerID"), 4021);
    EXPECT_EQ(later->GetInt("PlayerAvatar"), 7);
    EXPECT_EQ(later->GetString("Username"), "Rostam");
    EXPECT_EQ(later->GetInt("Coin"), 1500);
    EXPECT_EQ(later->GetInt("Trophy"), 320);
    EXPECT_EQ(later->GetString("Email"), "rostam@example.com");
}

TEST_F(PlayerPreferencesTest, MissingDeletedOrOtherKindsReadAsNothing) {
    Engine::Preferences::OpenShared(directory.Path());
    EXPECT_EQ(PlayerPreferences::Coin(), 0);
    EXPECT_EQ(PlayerPreferences::Username(), "");

    PlayerPreferences::SetEmail("rostam@example.com");
    EXPECT_TRUE(PlayerPreferences::DeleteEmail());
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey("Email"));
    EXPECT_EQ(PlayerPreferences::Email(), "");

    // A value of the wrong kind, as a damaged or hand-edited store might hold.
    Engine::Preferences::Shared().SetString("Trophy", "many");
    Engine::Preferences::Shared().SetInt("Username", 5);
    EXPECT_EQ(PlayerPreferences::Trophy(), 0);
    EXPECT_EQ(PlayerPreferences::Username(), "");
}

} // namespace
} // namespace Quillmere::Account

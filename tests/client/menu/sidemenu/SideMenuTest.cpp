// The side menu's entries, the rating popup's stars and store links, the support mail, the info button's
// two seconds and the spinner.

#include "tests/client/menu/MenuTestKit.h"

#include "client/account/auth/AuthenticationManager.h"
#include "client/menu/profile/ProfileLayout.h"
#include "client/menu/shell/MenuFooterLayout.h"
#include "client/menu/shell/MenuFooterManager.h"
#include "client/menu/shell/SettingsLayout.h"
#include "client/menu/shell/ShowPopup.h"
#include "client/menu/sidemenu/BurgerMenuManager.h"
#include "client/menu/sidemenu/BurgerMenuPopup.h"
#include "client/menu/sidemenu/InfoButton.h"
#include "client/menu/sidemenu/InfoButtonLayout.h"
#include "client/menu/sidemenu/RatePopup.h"
#include "client/menu/sidemenu/Rotate.h"
#include "client/menu/sidemenu/SideMenuLayout.h"
#include "client/menu/sidemenu/SupportPopup.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/Localize.h"
#include "client/services/popups/Popup.h"
#include "client/ui/PopupFrame.h"
#include "engine/ui/Image.h"
#include "platform/open/UrlOpener.h"

namespace Quillmere::Menu::Testing {
namespace {

// Exercises the side menu and the popups behind its entries on one canvas, with the footer and
// profile built beside them because two entries lead there. Entries are pressed through real
// buttons; links and mails are read from the opener's log instead of leaving the game. The store
// comes from a static market value, which tests change and TearDown puts back. A second, smaller
// fixture covers the info button's timed hint and the spinner.
class SideMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        Services::LocalizationManager::ResetForTests();
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        // English is fixed before the layouts are built and the mail is composed, since the
        // expected subject and body depend on the language.
        Services::LocalizationManager::Instance()->SetLanguage(Services::LocalizedLanguage::English);
        footer = MenuFooterLayout::Build(*canvas).Manager;
        Engine::Node* popups = canvas->CreateChild("Popups");
        popups->Rect() = Engine::RectTransform::Stretch();
        ProfileLayout::Build(*popups);
        Engine::Node* google = popups->CreateChild("GoogleStandIn");
        google->Rect() = Engine::RectTransform::Stretch();
        auto* googlePopup = google->AddComponent<Services::Popup>();
        // The offer starts hidden, so finding it shown later proves that the save entry opened it.
        Ui::PopupFrame::Build(google, "Offer", googlePopup).Root->SetActive(false);
        side = SideMenuLayout::Build(*popups, googlePopup);
        root = popups;
        world.StepFrame();
        // Market is static and would carry over into other tests; the value kept here is written
        // back in TearDown.
        previousMarket = Account::AuthenticationManager::Market;
    }
    void TearDown() override { Account::AuthenticationManager::Market = previousMarket; }

    void OpenSideMenu() {
        side.Manager->OpenMainMenu();
        world.StepSeconds(0.3);
    }
    // The entry's node name is looked up by the enum's number, so EntryNames must keep the order
    // of Buttons. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Entry(BurgerMenuPopup::Buttons type) {
        ASSERT_TRUE(Click(std::string(SideMenuLayout::EntriesName) + "/" + SideMenuLayout::EntryNames[static_cast<int>(type)]));
        world.StepSeconds(0.3);
    }
    // The component sits on the parent of the popup's visible root, so it can be reached while
    // that root is hidden.
    RatePopup* Rate() { return Find(SideMenuLayout::RatePopupName)->Parent()->GetComponent<RatePopup>(); }
    // Each comparison adds 0 or 1, so three stars with the lit sprite give 3.
    int LitStars() {
        int lit = 0;
        for (const auto& star : Find(SideMenuLayout::StarsName)->Children())
            lit += star->GetComponent<Engine::Image>()->SpriteName() == "star_lit";
        return lit;
    }

    MenuFooterManager* footer = nullptr;
    SideMenuLayout::Result side;
    Models::Market previousMarket{};
};

TEST_F(SideMenuTest, ProfileAndSpinLeaveTheSideMenuTheOthersOpenOverIt) {
    struct Case {
        BurgerMenuPopup::Buttons entry;
        const char* opens; // a popup root shown afterwards, or null
        bool sideMenuStays;
    };
    const Case cases[] = {
        {BurgerMenuPopup::Buttons::profile, ProfileLayout::ProfilePopupName, false},
        {BurgerMenuPopup::Buttons::spin, nullptr, false},
        {BurgerMenuPopup::Buttons::save, "GoogleStandIn/Offer", true},
        {BurgerMenuPopup::Buttons::suppport, SideMenuLayout::SupportPopupName, true},
        {BurgerMenuPopup::Buttons::setting, "SideMenu/Settings/SettingPopup", true},
        {BurgerMenuPopup::Buttons::rate, SideMenuLayout::RatePopupName, true},
    };
    // The side menu is opened afresh for each case, because the profile and spin entries close it.
    for (const Case& c : cases) {
        OpenSideMenu();
        Entry(c.entry);
        EXPECT_EQ(Shown(SideMenuLayout::BurgerPopupName), c.sideMenuStays) << static_cast<int>(c.entry);
        if (c.opens) {
            EXPECT_TRUE(Shown(c.opens)) << c.opens;
            // Hides the opened popup directly, so that it is not still up in the next case.
            Find(c.opens)->SetActive(false);
        }
    }
    // Read after the loop: the page chosen by the spin entry must survive the four entries pressed
    // after it.
    EXPECT_EQ(footer->ActivePageIndex(), 0) << "spin goes to the wheel's page";
}

// Going from the third star to the first must put out two stars, not just light one. The rate
// button stays hidden until a star has been tapped, so a rating of nothing cannot be sent.
TEST_F(SideMenuTest, TheLastTappedStarDecidesHowManyAreLit) {
    Rate()->Show();
    world.StepFrame();
    EXPECT_FALSE(Shown(SideMenuLayout::RateButtonName));
    ASSERT_TRUE(Click(std::string(SideMenuLayout::StarsName) + "/Star3"));
    EXPECT_EQ(LitStars(), 3);
    EXPECT_TRUE(Shown(SideMenuLayout::RateButtonName));
    ASSERT_TRUE(Click(std::string(SideMenuLayout::StarsName) + "/Star1"));
    EXPECT_EQ(LitStars(), 1);
    EXPECT_EQ(Rate()->CurrentRate(), 1);
    // Shown again without being closed first, after a rate of 1 was picked; the button must still
    // go back to hidden.
    Rate()->Show();
    EXPECT_FALSE(Shown(SideMenuLayout::RateButtonName)) << "hidden again every time the popup shows";
}

// CafeBazaar is opened through an intent aimed at its own package, while the other two stores are
// checked by the address alone.
TEST_F(SideMenuTest, RatingOpensTheStoreTheGameCameFrom) {
    Account::AuthenticationManager::Market = Models::Market::CafeBazaar;
    Rate()->Show();
    Click(std::string(SideMenuLayout::StarsName) + "/Star5");
    ASSERT_TRUE(Click(SideMenuLayout::RateButtonName));
    ASSERT_EQ(env.opener.StartedIntents().size(), 1u);
    const Platform::ActivityIntent& intent = env.opener.StartedIntents()[0];
    EXPECT_EQ(intent.Action, Platform::EditAction);
    EXPECT_EQ(intent.Data, "bazaar://details?id=game.quillmere.client");
    EXPECT_EQ(intent.Package, "com.farsitel.bazaar");

    // The market changes without another Show, so the store must be looked up when the button is
    // pressed and not when the popup opens.
    Account::AuthenticationManager::Market = Models::Market::GooglePlayStore;
    Click(std::string(SideMenuLayout::StarsName) + "/Star1");
    Click(SideMenuLayout::RateButtonName);
    Account::AuthenticationManager::Market = Models::Market::Myket;
    Click(SideMenuLayout::RateButtonName);
    const std::vector<std::string> opened = env.opener.OpenedUrls();
    // Three presses give three entries. The first belongs to the CafeBazaar press, already checked
    // through its intent, so the next two stores are at 1 and 2.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1], "https://play.google.com/store/apps/details?id=game.quillmere.client");
    EXPECT_EQ(opened[2], "myket://comment?id=game.quillmere.client");
}

// Form encoding writes a blank as a plus sign, which a mail program may show literally. Here a
// blank becomes %20 and a typed plus %2B, so the two stay distinct. Text outside ASCII is escaped
// byte by byte: the two UTF-8 bytes D8 B3 give %D8%B3.
TEST_F(SideMenuTest, EscapingWritesBlanksAsPercentTwentyAndKeepsTypedPlusSigns) {
    EXPECT_EQ(SupportPopup::MyEscapeURL("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(SupportPopup::MyEscapeURL("\xd8\xb3 x"), "%D8%B3%20x");
}

TEST_F(SideMenuTest, TheSupportMailCarriesNameVersionStoreAndId) {
    auto& prefs = Engine::Preferences::Shared();
    // The name holds a blank on purpose, so it has to appear in the body as Ana%20Bel.
    prefs.SetString("Username", "Ana Bel");
    prefs.SetInt("PlayerID", 4321);
    env.device.Version = "1.4.2";
    Account::AuthenticationManager::Market = Models::Market::Myket;
    ShowPopup(*Find(SideMenuLayout::SupportPopupName)->Parent()->GetComponent<SupportPopup>());
    ASSERT_TRUE(Click(SideMenuLayout::EmailButtonName));
    ASSERT_TRUE(Click(SideMenuLayout::HelpButtonName));
    // The mail and the help page go through the same opener, in the order of the presses.
    ASSERT_EQ(env.opener.OpenedUrls().size(), 2u);
    // In the body %0A is a line break and %3A a colon, so each label stands on its own line with
    // its value below it: "id:" is followed by 4321.
    EXPECT_EQ(env.opener.OpenedUrls()[0],
              "mailto:support@quillmere.game?subject=The%20problem%20in%20Quillmere%20game"
              "&body=Describe%20the%20problem%20here%0A%0A%0A%0AUsername%3A%0AAna%20Bel%0AGameVersion%3A%0A1.4.2"
              "%0AMarket%3A%0AMyket%0Aid%3A%0A4321");
    EXPECT_EQ(env.opener.OpenedUrls()[1], "https://quillmere.game/faq.html");
}

TEST_F(SideMenuTest, AFarsiMailIsPercentEncodedWithNoPlusSigns) {
    // Two Farsi words, a blank and a plus sign cover the three kinds of escaping at once; the end
    // " +1" must become %20%2B1.
    Engine::Preferences::Shared().SetString("Username", "\xd8\xb3\xd8\xa7 \xd8\xb1\xd8\xa7 +1");
    Services::LocalizationManager::Instance()->SetLanguage(Services::LocalizedLanguage::Farsi);
    const std::string address = SupportPopup::SupportMailAddress();
    EXPECT_EQ(address.find('+'), std::string::npos);
    EXPECT_NE(address.find("%D8%B3%D8%A7%20%D8%B1%D8%A7%20%2B1"), std::string::npos) << address;
    // rfind with position 0 can match only at the start, which makes this a test of the prefix:
    // the address and the first word of the Farsi subject.
    EXPECT_EQ(address.rfind("mailto:support@quillmere.game?subject=%D9%85%D8%B4%DA%A9%D9%84%20", 0), 0u) << address;
}

// Needs neither the side menu nor a localization manager, because the hint is judged by its key.
class InfoButtonTest : public MenuFixture {
protected:
    void SetUp() override {
        info = InfoButtonLayout::Build(*canvas, "Info", {0, 0}, "info_wheel");
        world.StepFrame();
    }
    Services::Localize* Hint() { return Find(std::string("Info/") + InfoButtonLayout::HintName)->GetComponent<Services::Localize>(); }

    InfoButton* info = nullptr;
};

TEST_F(InfoButtonTest, TheHintShowsForTwoSecondsAndPressesMeanwhileAreIgnored) {
    const std::string bubble = std::string("Info/") + InfoButtonLayout::BubbleName;
    EXPECT_FALSE(Shown(bubble));
    ASSERT_TRUE(Click("Info"));
    world.StepFrame();
    EXPECT_TRUE(Shown(bubble));
    EXPECT_EQ(Hint()->Key(), "info_wheel");
    // Changes the text while the old hint is still up; the new key is taken over by the next press
    // that counts.
    info->Initialize("info_progression");
    // The press at 1.9 s must not extend the hint. After another 0.2 s, about 2.1 s from the first
    // press, it is gone; a restarted timer would still be running.
    world.StepSeconds(1.9);
    ASSERT_TRUE(Click("Info"));
    EXPECT_EQ(Hint()->Key(), "info_wheel") << "a press within two seconds changes nothing";
    EXPECT_TRUE(info->IsActivated());
    world.StepSeconds(0.2);
    EXPECT_FALSE(info->IsActivated());
    EXPECT_FALSE(Shown(bubble));
    ASSERT_TRUE(Click("Info"));
    world.StepFrame();
    EXPECT_TRUE(Shown(bubble));
    EXPECT_EQ(Hint()->Key(), "info_progression");
}

// The start angles differ per axis, so a turn about the wrong one shows. After one second y goes
// from 20 to 120, give or take one frame at 60 a second, about 1.67 degrees, while x and z must
// not move.
TEST_F(InfoButtonTest, TheSpinnerTurnsAHundredDegreesASecondAboutTheVerticalAxis) {
    Engine::Node* node = canvas->CreateChild("Spinner");
    node->SetRotation({10, 20, 30});
    node->AddComponent<Rotate>();
    world.StepSeconds(1);
    const Engine::Vec3 r = node->Rotation();
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_NEAR(r.y, 120, 100.0f / 60 + 0.01f);
    EXPECT_FLOAT_EQ(r.z, 30);
}

} // namespace
} // namespace Quillmere::Menu::Testing

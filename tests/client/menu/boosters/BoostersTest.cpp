// The booster collection: how each card is drawn for its stock and advert options, the ways to get a booster
// (buy one and play, a batch, the free booster, an advert), refusals by the server, rewards merged into the
// stock and the advert count's daily reset.

#include "tests/client/menu/MenuSideEffects.h"
#include "tests/client/menu/boosters/BoostersFixture.h"

#include "client/account/time/Timer.h"
#include "client/menu/boosters/BuyBoosterBatchPopup.h"
#include "client/menu/boosters/GetBoosterFromAdPopup.h"
#include "client/services/localization/Localize.h"
#include "engine/ui/ElementGeometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRaycaster.h"

namespace Quillmere::Menu::Testing {
namespace {

class BoostersTest : public BoostersFixture {
public:
    using BoostersFixture::OpenOne;
    // Booster 1 alone with three adverts left, its free booster counting down to `freeAt`.
    void OpenOne(int amount, bool canGetFromAd, std::optional<std::string> freeAt) {
        // Four arguments fit only the base overload, so this does not call itself. The
        // using-declaration is needed because an overload declared here would otherwise hide the
        // base one, and with it the calls that pass two arguments.
        OpenOne(amount, canGetFromAd, 3, std::move(freeAt));
    }

    // The index is a position in the player's list of unlocked boosters, not a booster id or a
    // card index. With boosters 1 and 3 held, for example, booster 3 is at index 1 while its card
    // is at 2. The list must be set before this is called.
    const Models::UnlockedMenuBoosterData& Stock(int index) const {
        return BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->at(static_cast<std::size_t>(index));
    }
    // Reads the stored coins rather than the label, so a purchase can be checked apart from the
    // redrawing of the screen.
    int Coins() const { return Engine::Preferences::Shared().GetInt("Coin"); }

    // Mediation with AdMob only, so that a test can load and show adverts.
    void StartAdverts() {
        // Call this before opening the screen in a test that needs an advert: a card with no stock
        // and an advert option asks for one as soon as it is drawn.
        Services::AdNetworksInit::Initialize({Models::AdNetwork::Admob});
        Services::RewardedAdManager::Build(world.GetWorld());
        world.StepFrame();
    }

    // The ids of the notifications scheduled so far.
    std::vector<int> ScheduledIds() const {
        std::vector<int> ids;
        for (const auto& [id, notification] : effects->notifications.Scheduled())
            ids.push_back(id);
        return ids;
    }
    static std::string Localized(const char* key) { return Services::LocalizationManager::GetLocalizedValue(key); }

    // Null until SetUp calls BuildOwn, and made anew for each test, so recorded events and
    // notifications do not carry over from one test to the next.
    std::unique_ptr<MenuSideEffects> effects;

protected:
    // SetUp calls this after the booster screen and the matchmaking popup are built but before the
    // first frame, so the recorder is in place when the screen starts.
    void BuildOwn() override { effects = std::make_unique<MenuSideEffects>(world.Root()); }
};

// Buying one booster, or a batch, as the popups' and cards' buttons do.
void BuyOne(BoostersTest& t) { t.Card(0)->CheckBuyOneBooster(); }
// Goes through the popup because its buy button acts for the card the popup was opened with. Like
// BuyOne it is a free function taking the fixture, so that both fit the plain function pointers in
// the case tables.
void BuyBatch(BoostersTest& t) {
    t.manager->ShowBuyBoosterBatchPopup(t.Card(0));
    t.manager->GetViews().BatchPopup->OnBuyButtonClick();
}

// One row of the drawing test: first the state the card is given, then what must be seen. Preloads
// tells whether opening the screen starts a new advert load.
struct CardCase {
    const char* Name;
    bool Active;
    bool Unlocked;
    int Stock;
    bool CanGetFromAd;
    bool StockBadge, PriceTag, UnlockTag, BatchButton, Preloads;
    const char* Picture;
};

TEST_F(BoostersTest, CardsAreDrawnForTheirStockAndAdvertOptions) {
    // The rows show which state wins. An unlocked card keeps its stock badge at 0, and its price
    // appears only when no advert is offered. A locked card shows just the trophy tag and loads no
    // advert even if it has the option. An inactive card shows none of these, although it is
    // unlocked.
    const CardCase cases[] = {
        {"stock", true, true, 2, true, true, false, false, true, false, "booster_1"},
        {"no stock, advert", true, true, 0, true, true, false, false, true, true, "booster_1"},
        {"no stock, no advert", true, true, 0, false, true, true, false, true, false, "booster_1"},
        {"locked", true, false, 0, true, false, false, true, false, false, "booster_locked_1"},
        {"inactive", false, true, 0, false, false, false, false, false, false, "booster_inactive"},
    };
    StartAdverts();
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fake keeps the loads of earlier rows, so a row is judged by whether the count grows
        // and not by the count itself.
        const int loadsBefore = static_cast<int>(admob.LoadedUnitIds.size());
        Models::PlayerBoostersData data;
        data.MenuBoosters = {Catalogued(1, c.CanGetFromAd)};
        data.MenuBoosters->front().IsActive = c.Active;
        // A locked booster is one without an entry in the unlocked list. An entry with an amount
        // of 0 means unlocked but out of stock, which is drawn differently.
        if (c.Unlocked)
            data.UnlockedBoosters = {Held(1, c.Stock)};
        Open(data);
        const Booster::Views& views = Card(0)->GetViews();
        EXPECT_TRUE(Shown(views.Root));
        EXPECT_EQ(Shown(views.StockBadge), c.StockBadge);
        EXPECT_EQ(Shown(views.PriceTag), c.PriceTag);
        EXPECT_EQ(Shown(views.UnlockTag), c.UnlockTag);
        EXPECT_EQ(Shown(views.BatchButton), c.BatchButton);
        // No card has been selected yet, and the info button belongs to the selected card.
        EXPECT_FALSE(Shown(views.InfoButton));
        EXPECT_EQ(static_cast<int>(admob.LoadedUnitIds.size()) > loadsBefore, c.Preloads);
        EXPECT_EQ(views.Picture.Picture->SpriteName(), c.Picture);
        if (c.PriceTag) {
            EXPECT_EQ(views.PriceLabel->Text(), "30");
        }
        if (c.UnlockTag) {
            // Catalogued asks for 40 trophies per id, so booster 1 needs 40.
            EXPECT_EQ(views.UnlockLabel->Text(), "40");
        }
        if (c.StockBadge) {
            EXPECT_EQ(views.StockLabel->Text(), std::to_string(c.Stock));
        }
        // Ends the load this row may have started, so that the next row does not begin with one
        // still under way.
        admob.FailLoad("next case");
    }
}

TEST_F(BoostersTest, ListsGrowWithTheCatalogueAndHideTheSurplus) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = {Catalogued(1, false), Catalogued(2, false), Catalogued(3, false)};
    Open(data);
    ASSERT_EQ(manager->Boosters().size(), 3u);
    // The catalogue shrinks from three to two. The third card stays in the list and is only
    // hidden, so the size of Boosters() is not the number of cards in use.
    data.MenuBoosters->pop_back();
    Open(data);
    EXPECT_EQ(manager->Boosters().size(), 3u) << "cards are never destroyed";
    EXPECT_TRUE(Shown(Card(1)->GetViews().Root));
    EXPECT_FALSE(Shown(Card(2)->GetViews().Root));
}

TEST_F(BoostersTest, CardsShowOnlyOnThePanelsFaceAndTheLastRowFitsWhenScrolledToIt) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = std::vector<Models::MenuBooster>{};
    // With three cards to a row, eight fill two rows and leave cards 6 and 7 for the last one,
    // which is where the check on whole rows below gets its limit.
    for (int id = 1; id <= 8; ++id)
        data.MenuBoosters->push_back(Catalogued(id, false));
    Open(data);
    world.StepFrame(); // the content takes its height, the grid places the cards
    // The panel drawn behind the list; its picture's rim lies within ListInset of its rectangle.
    Engine::Node* panel = popups->Find("Boosters/Screen/Window/ListFrame");
    // Without a separate frame node the list itself is taken as the panel, so the test holds for
    // both layouts.
    if (!panel)
        panel = popups->Find("Boosters/Screen/Window/List");
    ASSERT_NE(panel, nullptr);
    const auto panelFrame = Engine::ElementGeometry::Of(*panel);
    ASSERT_TRUE(panelFrame);
    // The theme's inset is in layout units and the bounds are in screen units, hence the scaling.
    // Taking 0.01 off makes the face slightly larger, so that rounding cannot fail a card that
    // lies exactly on the edge.
    const float inset = Ui::Theme::ListInset * panelFrame->UnitLength() - 0.01f;
    Engine::ScreenRect face = panelFrame->Bounds();
    face.Min = face.Min + Engine::Vec2{inset, inset};
    face.Max = face.Max - Engine::Vec2{inset, inset};
    auto list = popups->Find("Boosters/Screen/Window/List")->GetComponent<Engine::ScrollView>();
    ASSERT_NE(list, nullptr);

    // Position 1 is the top of the list and 0 the bottom. Cards near an edge are cut at different
    // places in the two, so both are checked.
    for (float position : {1.0f, 0.0f}) {
        SCOPED_TRACE(position);
        list->SetVerticalNormalizedPosition(position);
        // The cards move to the new scroll position during a frame, so measuring before it would
        // use the old places.
        world.StepFrame();
        for (std::size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const auto card = Engine::ElementGeometry::Of(*Card(i)->GetViews().Root);
            ASSERT_TRUE(card);
            // The visible bounds are what is left of the card after clipping, while Bounds is the
            // whole card. An empty visible area means the card is out of sight, and comparing the
            // two sizes shows whether a visible card is cut.
            const Engine::ScreenRect shown = card->VisibleBounds();
            if (shown.Max.x <= shown.Min.x || shown.Max.y <= shown.Min.y)
                continue; // scrolled out of sight
            EXPECT_GE(shown.Min.x, face.Min.x);
            EXPECT_GE(shown.Min.y, face.Min.y);
            EXPECT_LE(shown.Max.x, face.Max.x);
            EXPECT_LE(shown.Max.y, face.Max.y);
            // Side by side the cards are never cut; at the bottom of the list the last row shows whole.
            EXPECT_NEAR(shown.Max.x - shown.Min.x, card->Bounds().Max.x - card->Bounds().Min.x, 0.01f);
            // Only the last row has to show its full height, and only at the bottom. Rows higher
            // up may be cut by the top edge there.
            if (position == 0.0f && i >= 6) {
                EXPECT_NEAR(shown.Max.y - shown.Min.y, card->Bounds().Max.y - card->Bounds().Min.y, 0.01f);
            }
        }
    }
}

TEST_F(BoostersTest, SelectingShowsPlayOnlyForActiveUnlockedCards) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = {Catalogued(1, false), Catalogued(2, false), Catalogued(3, false)};
    data.MenuBoosters->at(2).IsActive = false;
    // Booster 2 is left out and so is locked. Booster 3 is held but was made inactive above, so
    // stock alone must not make a card selectable.
    data.UnlockedBoosters = {Held(1, 1), Held(3, 1)};
    Open(data);
    ASSERT_TRUE(Press(Card(0)->GetViews().Root));
    EXPECT_TRUE(Card(0)->IsSelected());
    EXPECT_TRUE(Shown(Card(0)->GetViews().PlayButton));
    // The results of these two presses are left unchecked, because what counts is the selection
    // afterwards, whether or not the press is taken.
    Press(Card(1)->GetViews().Root); // locked
    Press(Card(2)->GetViews().Root); // inactive
    EXPECT_TRUE(Card(0)->IsSelected()) << "a locked or inactive card changes nothing";
    EXPECT_FALSE(Card(1)->IsSelected());
    EXPECT_FALSE(Card(2)->IsSelected());
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Card(0)->GetViews().Root->Scale().x, 1.2f);
}

TEST_F(BoostersTest, SelectingAnotherCardPutsTheFirstOneBack) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = {Catalogued(1, false), Catalogued(2, false)};
    data.UnlockedBoosters = {Held(1, 1), Held(2, 1)};
    Open(data);
    ASSERT_TRUE(Press(Card(0)->GetViews().Root));
    EXPECT_TRUE(Shown(Card(0)->GetViews().InfoButton));
    // Lets the first card finish growing to 1.2, so that the later wait has to bring it all the
    // way back to 1.0.
    StepSeconds(0.3);
    ASSERT_TRUE(Press(Card(1)->GetViews().Root));
    EXPECT_FALSE(Card(0)->IsSelected());
    EXPECT_FALSE(Shown(Card(0)->GetViews().PlayButton));
    EXPECT_FALSE(Shown(Card(0)->GetViews().InfoButton));
    EXPECT_TRUE(Shown(Card(1)->GetViews().PlayButton));
    EXPECT_TRUE(Shown(Card(1)->GetViews().InfoButton));
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Card(0)->GetViews().Root->Scale().x, 1.0f);
    EXPECT_FLOAT_EQ(Card(1)->GetViews().Root->Scale().x, 1.2f);
}

// Follows the longest path of the Play button: no stock and no advert option, so it buys first,
// and the reply then leads on to matchmaking.
TEST_F(BoostersTest, BuyOneAndPlayStartsMatchmakingWithThatBooster) {
    OpenOne(0, false);
    Press(Card(0)->GetViews().Root);
    ASSERT_TRUE(Press(Card(0)->GetViews().PlayButton));
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"BuyOneBoosterRequest"});
    EXPECT_EQ(env.sender.Request<Models::BuyOneBoosterRequest>(0)->BoosterID, 1);
    EXPECT_EQ(Coins(), 200) << "nothing changes before the reply";

    // The accepted reply takes the price from the coins, 200 - 30 = 170, and raises the stock from
    // 0 to 1. The label has to follow within the same call, since no frame is stepped before it is
    // read.
    env.sender.Answer(0, Models::BuyOneBoosterResponse{});
    EXPECT_EQ(Coins(), 170);
    EXPECT_EQ(Stock(0).RemainedAmount, 1);
    EXPECT_EQ(manager->GetViews().CoinLabel->Text(), "170");
    EXPECT_FALSE(manager->IsActive()) << "the booster screen closes for matchmaking";
    // The log text is matched as it stands, so a change to that log line must be made here as
    // well.
    EXPECT_EQ(env.Count(Log::Level::Debug, ">>>>>>>>>>>>>>>>>>>>>>_menuBooster.Id: 1"), 1);
    // Matchmaking sends its request about three seconds after it opens. It is request 1, because
    // the purchase was request 0.
    StepSeconds(3.1);
    ASSERT_EQ(env.sender.Count(), 2);
    EXPECT_EQ(env.sender.Request<Models::FindMatchRequest>(1)->BoosterID, 1);
}

TEST_F(BoostersTest, PurchasesBeyondTheCoinsAreNotSent) {
    // One coin short of a single booster, and so far short of the batch at 120. Both handlers have
    // to stop before anything is sent.
    Engine::Preferences::Shared().SetInt("Coin", 29);
    OpenOne(0, false);
    Card(0)->OnPlayButtonClick();
    manager->ShowBuyBoosterBatchPopup(Card(0));
    manager->GetViews().BatchPopup->OnBuyButtonClick();
    EXPECT_EQ(env.sender.Count(), 0);
}

TEST_F(BoostersTest, ExactlyTheCoinsOfThePriceBuy) {
    struct Case {
        const char* Name;
        int Coins;
        void (*Buy)(BoostersTest&);
        const char* Request;
        int Stock;
    };
    // Each row gives the player exactly the price, the smallest amount that must still buy. A
    // check for more coins than the price, instead of at least the price, would fail here.
    const Case cases[] = {
        {"one booster for 30", 30, BuyOne, "BuyOneBoosterRequest", 1},
        {"a batch of 5 for 120", 120, BuyBatch, "BuyBoosterBatchRequest", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Preferences::Shared().SetInt("Coin", c.Coins);
        // Opening on fresh data puts the stock back to 0, so the second row expects 5 and not the
        // 6 it would have on top of the first.
        OpenOne(0, false);
        // The sender keeps the requests of the earlier row, so this row's request has the index
        // the count had before it was sent.
        const int before = env.sender.Count();
        c.Buy(*this);
        ASSERT_EQ(env.sender.Count(), before + 1);
        EXPECT_EQ(env.sender.TypeNames().back(), c.Request);
        // The reply type has to match the request. The function pointer tells which purchase the
        // row made.
        if (c.Buy == BuyOne)
            env.sender.Answer(before, Models::BuyOneBoosterResponse{});
        else
            env.sender.Answer(before, Models::BuyBoosterBatchResponse{});
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(Stock(0).RemainedAmount, c.Stock);
    }
}

TEST_F(BoostersTest, CoinsSpentAreReportedOnceThePurchaseIsAccepted) {
    struct Case {
        const char* Name;
        void (*Buy)(BoostersTest&);
        void (*Answer)(BoostersTest&, bool ok);
        const char* Event;
    };
    // The lambdas capture nothing, so they convert to the plain function pointers of the struct.
    // They answer the newest request, at Count() - 1, because each row sends two.
    const Case cases[] = {
        {"one booster", BuyOne,
         [](BoostersTest& t, bool ok) {
             Models::BuyOneBoosterResponse res;
             if (!ok)
                 res.Result = Models::BuyOneBoosterResponseResult::NotEnoughCoin;
             t.env.sender.Answer(t.env.sender.Count() - 1, res);
         },
         "sink Coin 30 BoosterMenu Booster"},
        {"a batch", BuyBatch,
         [](BoostersTest& t, bool ok) {
             Models::BuyBoosterBatchResponse res;
             if (!ok)
                 res.Result = Models::BuyBoosterBatchResponseResult::NotEnoughCoin;
             t.env.sender.Answer(t.env.sender.Count() - 1, res);
         },
         // The five boosters the batch brings are not reported as gained.
         "sink Coin 120 BoosterMenu BoosterPack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Preferences::Shared().SetInt("Coin", 500);
        OpenOne(0, false);
        // Drops what earlier rows and the opening recorded, so that the lists below hold only this
        // row's events.
        effects->analytics.Clear();
        c.Buy(*this);
        // The refusal comes first and the same purchase is then repeated. An event reported on
        // sending instead of on acceptance would already show up here.
        c.Answer(*this, false);
        EXPECT_TRUE(effects->ResourceEvents().empty()) << "a refused purchase spends nothing";
        c.Buy(*this);
        c.Answer(*this, true);
        // The full list is compared, so a second report of the same purchase would fail as well.
        // The amounts are the prices from the catalogue, 30 and 120.
        EXPECT_EQ(effects->ResourceEvents(), std::vector<std::string>{c.Event});
        EXPECT_TRUE(effects->DesignEvents().empty());
    }
}

TEST_F(BoostersTest, ABatchAddsItsCountAndDoesNotStartMatchmaking) {
    OpenOne(2, false);
    ASSERT_TRUE(Press(Card(0)->GetViews().BatchButton));
    BuyBoosterBatchPopup* batch = manager->GetViews().BatchPopup;
    ASSERT_TRUE(batch->IsActive());
    batch->OnBuyButtonClick();
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"BuyBoosterBatchRequest"});
    env.sender.Answer(0, Models::BuyBoosterBatchResponse{});
    // The batch costs 120, so 200 coins become 80, and its five boosters raise the stock from 2 to
    // 7.
    EXPECT_EQ(Coins(), 80);
    EXPECT_EQ(Stock(0).RemainedAmount, 7);
    // Longer than the three seconds or so matchmaking waits before its request, so a search
    // started by mistake would have been sent by now. The wait also gives the popup time to close.
    StepSeconds(3.5);
    EXPECT_FALSE(batch->IsActive());
    EXPECT_EQ(env.sender.Count(), 1) << "no FindMatchRequest after a batch";
    EXPECT_TRUE(manager->IsActive());
}

TEST_F(BoostersTest, AFreeTimeInThePastAsksForTheFreeBoosterAtOnce) {
    // 14:00:00 is about five minutes before the clock's start, so the free booster is already due
    // when the screen opens.
    OpenOne(0, false, "2024,5,1,14,0,0");
    world.StepFrame();
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"GetFreeBoosterRequest"});
    EXPECT_EQ(env.sender.Request<Models::GetFreeBoosterRequest>(0)->BoosterID, 1);
    // Taking the free booster adds one to the stock and clears the free time. If the time stayed,
    // it would still lie in the past and the next opening would ask again.
    env.sender.Answer(0, Models::GetFreeBoosterResponse{});
    EXPECT_EQ(Stock(0).RemainedAmount, 1);
    EXPECT_FALSE(Stock(0).NextAvailableForFreeDateTimeString);
}

TEST_F(BoostersTest, AFreeTimeAheadWaitsForItsCountdown) {
    // Due 30 seconds after the clock's start. The two steps stop at 29 and 31 seconds, one on each
    // side of that moment.
    OpenOne(0, false, "2024,5,1,14,5,40");
    StepSeconds(29);
    EXPECT_EQ(env.sender.Count(), 0);
    EXPECT_TRUE(Card(0)->GetViews().FreeBoosterTimer->IsCounting());
    StepSeconds(2);
    EXPECT_EQ(env.sender.TypeNames(), std::vector<std::string>{"GetFreeBoosterRequest"});
}

TEST_F(BoostersTest, AFreeTimeSchedulesTheFreeBoosterReminder) {
    // The stock is 2 in both openings, so the free time is the only difference that can cause the
    // reminder.
    OpenOne(2, false);
    EXPECT_EQ(ScheduledIds(), std::vector<int>{}) << "no free time, no reminder";

    OpenOne(2, false, "2024,5,1,14,5,40");
    ASSERT_EQ(ScheduledIds(), std::vector<int>{42});
    const Platform::LocalNotification& reminder = *effects->Scheduled(42);
    // The delay is in milliseconds, from now to the free time: 14:05:40 less 14:05:10 is 30,000.
    // The margin of 500 allows for the frames stepped since the clock's start.
    EXPECT_NEAR(static_cast<double>(reminder.Delay.count()), 30000, 500) << "shown when the free booster is due";
    EXPECT_EQ(reminder.Title, Localized("gamename"));
    EXPECT_EQ(reminder.Text, Localized("localnotif_booster_free"));
}

// Every refusal shows the server-error dialog and changes nothing.
TEST_F(BoostersTest, RefusalsShowTheServerErrorAndChangeNothing) {
    struct Case {
        const char* Name;
        std::function<void(BoostersTest&)> Send;
        std::function<void(BoostersTest&)> Refuse;
    };
    // Each row pairs a request with a refusal of the matching reply type, each with a different
    // reason, since the dialog must appear whatever the server's reason is.
    const Case cases[] = {
        {"buy one", [](BoostersTest& t) { t.Card(0)->CheckBuyOneBooster(); },
         [](BoostersTest& t) {
             Models::BuyOneBoosterResponse res;
             res.Result = Models::BuyOneBoosterResponseResult::NotEnoughCoin;
             t.env.sender.Answer(t.env.sender.Count() - 1, res);
         }},
        {"batch",
         [](BoostersTest& t) {
             t.manager->ShowBuyBoosterBatchPopup(t.Card(0));
             t.manager->GetViews().BatchPopup->OnBuyButtonClick();
         },
         [](BoostersTest& t) {
             Models::BuyBoosterBatchResponse res;
             res.Result = Models::BuyBoosterBatchResponseResult::NotUnlocked;
             t.env.sender.Answer(t.env.sender.Count() - 1, res);
         }},
        {"free", [](BoostersTest& t) { t.Card(0)->OnFreeBoosterTimerEnd(); },
         [](BoostersTest& t) {
             Models::GetFreeBoosterResponse res;
             res.Result = Models::GetFreeBoosterResponseResult::NotAvailable;
             t.env.sender.Answer(t.env.sender.Count() - 1, res);
         }},
    };
    // The screen is opened once for all rows, so anything a refusal wrongly changed would also be
    // seen by the rows after it.
    OpenOne(0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The dialog count also runs across the rows, so each one must add exactly one to it.
        const int shown = DialogShown("dialog_popup_server_error");
        c.Send(*this);
        c.Refuse(*this);
        EXPECT_EQ(DialogShown("dialog_popup_server_error"), shown + 1);
        EXPECT_EQ(Coins(), 200);
        EXPECT_EQ(Stock(0).RemainedAmount, 0);
    }
    // Waits past the delay of matchmaking before the list is compared, so a search that followed a
    // refused purchase would appear in it.
    StepSeconds(3.5);
    EXPECT_EQ(env.sender.TypeNames(),
              (std::vector<std::string>{"BuyOneBoosterRequest", "BuyBoosterBatchRequest", "GetFreeBoosterRequest"}))
        << "a refused purchase does not go on to matchmaking";
}

// With an advert option the Play button of an empty card leads to the popup, where the player
// chooses between paying and watching. Nothing is bought on the way, so no request may be out yet.
TEST_F(BoostersTest, AdvertsLeftAndNoStoredTimeMakeTheAdvertAvailableAtOnce) {
    OpenOne(0, true);
    ASSERT_TRUE(Press(Card(0)->GetViews().Root));
    ASSERT_TRUE(Press(Card(0)->GetViews().PlayButton));
    GetBoosterFromAdPopup* popup = manager->GetViews().AdPopup;
    ASSERT_TRUE(popup->IsActive()) << "play without stock opens the advert popup";
    EXPECT_EQ(env.sender.Count(), 0);
    EXPECT_TRUE(popup->IsAdAvailable());
    // With no wait to come, the popup takes the present as its time. That moment is not known
    // exactly, so it is held between the clock's start and the time now.
    EXPECT_LE(popup->GetNextAvailableAdDateTime(), Engine::Clock::LocalNow()) << "now, not the stored year 1000";
    EXPECT_GE(popup->GetNextAvailableAdDateTime(), Start);
}

TEST_F(BoostersTest, NoAdvertsLeftWaitForTheLaterOfResetAndStoredTime) {
    struct Case {
        const char* Stored;
        Engine::DateTime Expected;
    };
    // The reset set by OpenOne is midnight on 2 May. 18:00 on 1 May lies before it, so the reset
    // counts; 01:30 on 2 May lies after it, so the stored time does.
    const Case cases[] = {
        {"2024,05,01,18,00,00", {2024, 5, 2, 0, 0, 0, 0}}, // the reset comes later
        {"2024,05,02,01,30,00", {2024, 5, 2, 1, 30, 0, 0}}, // the stored interval ends later
    };
    OpenOne(0, true);
    // Set after opening, in the static data. The popup reads the count when it is initialized,
    // which each row does again.
    BoostersMenuManager::PlayerBoostersData.RemainedAdCountForToday = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        Engine::Preferences::Shared().SetString("next_available_booster_ad_after_interval", c.Stored);
        GetBoosterFromAdPopup* popup = manager->GetViews().AdPopup;
        popup->Initialize(Card(0));
        EXPECT_EQ(popup->GetNextAvailableAdDateTime(), c.Expected);
        EXPECT_FALSE(popup->IsAdAvailable());
        EXPECT_TRUE(popup->GetViews().NoAdView->ActiveSelf());
        EXPECT_TRUE(popup->GetViews().AdTimer->IsCounting());
    }
}

TEST_F(BoostersTest, AnAdvertNotYetAvailableSchedulesItsReminder) {
    OpenOne(0, true);
    GetBoosterFromAdPopup* popup = manager->GetViews().AdPopup;
    manager->ShowGetBoosterFromAdPopup(Card(0));
    ASSERT_TRUE(popup->IsAdAvailable());
    EXPECT_EQ(ScheduledIds(), std::vector<int>{}) << "an advert ready now needs no reminder";

    // Half an hour after the clock's start. Three adverts are still left, so only this stored time
    // makes the popup wait.
    Engine::Preferences::Shared().SetString("next_available_booster_ad_after_interval", "2024,05,01,14,35,10");
    popup->Initialize(Card(0));
    ASSERT_FALSE(popup->IsAdAvailable());
    ASSERT_EQ(ScheduledIds(), std::vector<int>{41});
    const Platform::LocalNotification& reminder = *effects->Scheduled(41);
    // 30 minutes are 1,800,000 milliseconds, and the margin of one second covers the frames
    // already stepped.
    EXPECT_NEAR(static_cast<double>(reminder.Delay.count()), 30 * 60 * 1000, 1000) << "shown when the next advert is due";
    EXPECT_EQ(reminder.Title, Localized("gamename"));
    EXPECT_EQ(reminder.Text, Localized("localnotif_booster_remind"));
}

TEST_F(BoostersTest, AWatchedAdvertStoresTheNextTimeAndPlays) {
    StartAdverts();
    OpenOne(0, true);
    // The load was started by the card itself when the screen opened, as it has no stock and
    // offers an advert. Nothing asks for it here.
    std::shared_ptr<Platform::FakeAdmobRewardedAd> advert = admob.SucceedLoad();
    ASSERT_TRUE(advert);
    GetBoosterFromAdPopup* popup = manager->GetViews().AdPopup;
    manager->ShowGetBoosterFromAdPopup(Card(0));
    popup->OnAdButtonClick();
    ASSERT_EQ(advert->ShowCalls, 1);
    // Watching the advert to its end only leads to a request. The stored time, the count and the
    // stock wait for the server's reply.
    advert->GrantReward();
    advert->Close();
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"GetBoosterFromAdRequest"});
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey("next_available_booster_ad_after_interval")) << "nothing before OK";

    env.sender.Answer(0, Models::GetBoosterFromAdResponse{});
    // The next time is now plus the AdIntervalMinutes of 30: 14:05:10 becomes 14:35:10, written
    // with leading zeros. The count drops from 3 to 2 and the stock rises from 0 to 1.
    EXPECT_EQ(Engine::Preferences::Shared().GetString("next_available_booster_ad_after_interval"), "2024,05,01,14,35,10");
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.RemainedAdCountForToday, 2);
    EXPECT_EQ(Stock(0).RemainedAmount, 1);
    StepSeconds(3.1);
    EXPECT_EQ(env.sender.Count(), 2);
    EXPECT_EQ(env.sender.Request<Models::FindMatchRequest>(1)->BoosterID, 1);

    // Reopened, the popup counts down to the stored moment.
    popup->Initialize(Card(0));
    // Two adverts are left, so it is the interval just stored that keeps the next one back.
    EXPECT_FALSE(popup->IsAdAvailable());
    EXPECT_EQ(popup->GetNextAvailableAdDateTime(), (Engine::DateTime{2024, 5, 1, 14, 35, 10, 0}));
    EXPECT_EQ(popup->GetViews().AdTimer->RemainingTimeLocalize()->Key(), "booster_ad_timer");
    EXPECT_TRUE(popup->GetViews().AdTimer->IsCounting());
}

TEST_F(BoostersTest, ARefusedAdvertBoosterKeepsCountAndStoredTime) {
    StartAdverts();
    OpenOne(0, true);
    std::shared_ptr<Platform::FakeAdmobRewardedAd> advert = admob.SucceedLoad();
    manager->ShowGetBoosterFromAdPopup(Card(0));
    manager->GetViews().AdPopup->OnAdButtonClick();
    advert->GrantReward();
    advert->Close();
    Models::GetBoosterFromAdResponse refused;
    // The advert has been watched by now, but the server has the last word: no waiting time is
    // stored, the count stays at 3 and the stock at 0.
    refused.Result = Models::GetBoosterFromAdResponseResult::NoRemainedAd;
    env.sender.Answer(0, refused);
    EXPECT_EQ(DialogShown("dialog_popup_server_error"), 1);
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey("next_available_booster_ad_after_interval"));
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.RemainedAdCountForToday, 3);
    EXPECT_EQ(Stock(0).RemainedAmount, 0);
}

TEST_F(BoostersTest, TheAdvertTimeTextRoundTrips) {
    // The year is filled up to four digits and the other parts to two. The dates in the player's
    // booster data have no such zeros, as in 2024,5,1,14,5,15.
    EXPECT_EQ(GetBoosterFromAdPopup::FormatAdDateTime({987, 1, 2, 3, 4, 5, 0}), "0987,01,02,03,04,05");
    EXPECT_EQ(GetBoosterFromAdPopup::ParseAdDateTime("2024,05,01,14,35,10"), (Engine::DateTime{2024, 5, 1, 14, 35, 10, 0}));
    // Text with too few or too many parts, with letters or with a month 13 gives no date at all,
    // rather than one put together from the parts that could be read.
    for (const char* bad : {"", "2024,05,01", "2024,13,01,00,00,00", "a,b,c,d,e,f", "2024,05,01,14,35,10,1"})
        EXPECT_FALSE(GetBoosterFromAdPopup::ParseAdDateTime(bad)) << bad;
}

TEST_F(BoostersTest, RewardsUnlockBoostersAndAddToTheStock) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = {Catalogued(1, false), Catalogued(2, false)};
    data.UnlockedBoosters = {Held(1, 2, "2024,5,1,18,0,0")};
    Open(data);
    ASSERT_TRUE(Card(1)->IsLocked());
    // One call covers both kinds of reward. Booster 2 has no entry yet, so it is unlocked with 3.
    // Booster 1 has 2 and gets 1 more, which makes 3, and loses its pending free time.
    BoostersMenuManager::OnBoosterPurchased({{2, 3}, {1, 1}});
    EXPECT_FALSE(Card(1)->IsLocked());
    EXPECT_EQ(Card(1)->UnlockedData()->RemainedAmount, 3);
    EXPECT_EQ(Card(1)->GetViews().StockLabel->Text(), "3") << "a shown screen is redrawn";
    EXPECT_EQ(Card(0)->UnlockedData()->RemainedAmount, 3);
    EXPECT_FALSE(Card(0)->UnlockedData()->NextAvailableForFreeDateTimeString);
}

TEST_F(BoostersTest, TheDailyResetAsksForTheNewAdvertCount) {
    OpenOne(0, true);
    BoostersMenuManager::PlayerBoostersData.RemainedAdCountForToday = 0;
    // Five seconds after the clock's start. The wait began with the old time when the screen
    // opened, so the manager is initialized again to use this one.
    BoostersMenuManager::PlayerBoostersData.AdCountResetDateTimeString = "2024,5,1,14,5,15";
    manager->Initialize();
    manager->ShowGetBoosterFromAdPopup(Card(0));
    // Stops a second before the reset. The next step goes to 5.5 seconds, just past it.
    StepSeconds(4);
    EXPECT_EQ(env.sender.Count(), 0);
    StepSeconds(1.5);
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"ResetBoosterFromAdRequest"});
    Models::ResetBoosterFromAdResponse reply;
    reply.RemainedAdCountForToday = 5;
    reply.AdCountResetDateTimeString = "2024,5,2,14,5,15";
    // The count of 5 makes adverts available again, as no waiting time is stored. The test does
    // not touch the popup after this, so the reply has to reach it through the manager.
    env.sender.Answer(0, reply);
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.RemainedAdCountForToday, 5);
    EXPECT_TRUE(manager->GetViews().AdPopup->IsAdAvailable()) << "the advert popup redraws itself";
}

TEST_F(BoostersTest, TheInfoButtonTellsTheBoostersNameAndDescription) {
    Models::PlayerBoostersData data;
    // Id 3 sits on card 0, so the keys and the picture can come out right only if they are built
    // from the booster's id and not from the card's index.
    data.MenuBoosters = {Catalogued(3, false)};
    data.UnlockedBoosters = {Held(3, 1)};
    Open(data);
    // The card is selected first, because its info button is hidden until then.
    Press(Card(0)->GetViews().Root);
    ASSERT_TRUE(Press(Card(0)->GetViews().InfoButton));
    Engine::Node* info = popups->Find(BoostersLayout::InfoPopupName);
    ASSERT_TRUE(info->ActiveInHierarchy());
    EXPECT_EQ(info->Find("Window/Name")->GetComponent<Services::Localize>()->Key(), "booster_name_3");
    EXPECT_EQ(info->Find("Window/Description")->GetComponent<Services::Localize>()->Key(), "booster_description_3");
    EXPECT_EQ(info->Find("Window/Picture/Frame/Picture")->GetComponent<Engine::Image>()->SpriteName(), "booster_3");
}

TEST_F(BoostersTest, TheInfoSaysWhichDieChargesTheBoosterAndHowManyItNeeds) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = {Catalogued(3, Models::Rarity::Gold, true, true, false, 5)}; // four fives fill it
    data.UnlockedBoosters = {Held(3, 1)};
    Open(data);
    Press(Card(0)->GetViews().Root);
    ASSERT_TRUE(Press(Card(0)->GetViews().InfoButton));
    Engine::Node* info = popups->Find(BoostersLayout::InfoPopupName);
    ASSERT_TRUE(info->Find("Window/Charge")->ActiveInHierarchy());
    EXPECT_EQ(info->Find("Window/Charge/Die")->GetComponent<Engine::Image>()->SpriteName(), "die_5");
    // The 4 looked for in the text comes from Catalogued, which puts it next to the dice number in
    // the gameplay properties. The dice number is 5 here, so the two cannot be mistaken for each
    // other.
    const std::string text = info->Find("Window/Charge/Text")->GetComponent<Engine::TextLabel>()->Text();
    EXPECT_NE(text.find('4'), std::string::npos) << text;
    EXPECT_EQ(text.find('#'), std::string::npos) << text;
}

TEST_F(BoostersTest, ASelectedCardStaysInsideTheListWithPlayAndInfoSideBySide) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = {Catalogued(1, false), Catalogued(2, false), Catalogued(3, false)};
    data.UnlockedBoosters = {Held(1, 1), Held(2, 1), Held(3, 1)};
    Open(data);
    // The first row's corner cards are the ones the list's edges would cut.
    for (std::size_t index : {std::size_t{0}, std::size_t{2}}) {
        ASSERT_TRUE(Press(Card(index)->GetViews().Root));
        StepSeconds(0.3);
        const Booster::Views& views = Card(index)->GetViews();
        // The card must have its full size before it is measured. At a smaller scale it could fit
        // the list and hide an overflow.
        ASSERT_FLOAT_EQ(views.Root->Scale().x, 1.2f);
        const auto card = Engine::UiRaycaster::ScreenRectOf(*views.Root);
        // The card's parent is the content that scrolls, and the parent of that is the list whose
        // edges do the cutting.
        const auto list = Engine::UiRaycaster::ScreenRectOf(*views.Root->Parent()->Parent());
        ASSERT_TRUE(card && list);
        EXPECT_GE(card->Min.x, list->Min.x) << index;
        EXPECT_LE(card->Max.x, list->Max.x) << index;
        EXPECT_LE(card->Max.y, list->Max.y) << "the badges on the card's top stay in sight";
        const auto play = Engine::UiRaycaster::ScreenRectOf(*views.PlayButton);
        const auto infoButton = Engine::UiRaycaster::ScreenRectOf(*views.InfoButton);
        ASSERT_TRUE(play && infoButton);
        // Either button may be on the left, as long as the two do not overlap.
        EXPECT_TRUE(play->Max.x <= infoButton->Min.x || infoButton->Max.x <= play->Min.x) << "the info button covers Play";
    }
}

TEST_F(BoostersTest, TheDailyResetWaitEndsWithTheScreen) {
    OpenOne(0, true);
    // The reset is five seconds away when the screen closes, and the step of eight seconds runs
    // past it. A wait that outlived the screen would send its request in that time.
    BoostersMenuManager::PlayerBoostersData.AdCountResetDateTimeString = "2024,5,1,14,5,15";
    manager->Initialize();
    EXPECT_TRUE(manager->IsWaitingForAdReset());
    manager->OnBackButtonClick();
    StepSeconds(8);
    EXPECT_EQ(env.sender.Count(), 0) << "a closed screen waits again when it opens";
    EXPECT_FALSE(manager->IsWaitingForAdReset());
}

TEST_F(BoostersTest, TheCoinButtonGoesToTheFirstPageAndCloses) {
    OpenOne(1, false);
    manager->OnCoinPlusBtn();
    // The recorded calls are compared as a whole, so the button may switch to page 0 once and ask
    // nothing else of the shell.
    EXPECT_EQ(shell->calls, std::vector<std::string>{"footer 0"});
    EXPECT_FALSE(manager->IsActive());
}

} // namespace
} // namespace Quillmere::Menu::Testing

/*
 * Shows the stored matches in a fixed set of rows and replays the one that is tapped. Show takes a
 * fresh listing from the installed keeper and holds on to it, so a row's index refers to the same
 * entry until the next Show. Without a keeper the list is empty and the empty text appears.
 */
#include "client/menu/profile/LastMatchesPopup.h"

#include "client/menu/shell/ShowPopup.h"
#include "client/replay/match/MatchKeeper.h"
#include "client/replay/match/MatchReplays.h"
#include "client/services/localization/LocalizationManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu {
namespace {

const char* ResultKey(Models::GameResult result) {
    switch (result) {
    case Models::GameResult::Win: return "replay_result_win";
    case Models::GameResult::Lose: return "replay_result_lose";
    case Models::GameResult::Draw: return "replay_result_draw";
    }
    // A value outside the three cases reads as a draw.
    return "replay_result_draw";
}

} // namespace

std::string LastMatchesPopup::RowText(const Replay::MatchStore::Listing& listing) {
    // The match details are used only when the file was read without an error.
    if (listing.Error != Replay::MatchFileError::None)
        return Services::LocalizationManager::GetLocalizedValue(Replay::MatchReplays::RefusalKey(listing.Error));
    return listing.About.Opponent + " · " +
           Services::LocalizationManager::GetLocalizedValue(ResultKey(listing.About.Result)) + " · " +
           listing.About.Date;
}

void LastMatchesPopup::Show() {
    const Replay::MatchKeeper* keeper = Replay::MatchKeeper::Installed();
    listings = keeper ? keeper->Store().List() : std::vector<Replay::MatchStore::Listing>{};
    // With 3 listings, rows 0 to 2 are filled and the others hidden, which also clears rows left
    // from an earlier Show.
    for (std::size_t i = 0; i < views.rows.size(); ++i) {
        const bool shown = i < listings.size();
        views.rows[i].node->SetActive(shown);
        if (shown)
            views.rows[i].label->SetText(RowText(listings[i]));
    }
    views.emptyText->GetNode()->SetActive(listings.empty());
    ShowPopup(*this);
}

void LastMatchesPopup::OnRowBtn(std::size_t index) {
    // Unreadable files are passed on too, since Play is given just the path.
    if (index < listings.size())
        Replay::MatchReplays::Play(listings[index].Path);
}

} // namespace Quillmere::Menu

/*
 * Plays adverts without a network, as timers and one shared card moved on by Update. Load and
 * After only queue work, so their callbacks run from a later step. Show opens the card and keeps
 * its events; Update then runs the countdown, reports the reward and, once close is pressed, hides
 * the card and tells Closed.
 */
#include "platform/ads/AdvertStandIn.h"

namespace Quillmere::Platform {

AdvertStandIn::AdvertStandIn(AdStandInSettings chosen, AdvertPresenter& shownBy)
    : settings(chosen), presenter(shownBy), random(chosen.Seed != 0 ? chosen.Seed : std::random_device{}()) {}

void AdvertStandIn::After(double seconds, std::function<void()> action) {
    timers.push_back(Timer{seconds, std::move(action)});
}

void AdvertStandIn::Load(std::function<void(bool filled)> onLoaded) {
    // Decided at the request, not when the delay ends, so with a fixed seed the outcomes follow
    // the order of the Load calls.
    const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(random) < settings.FillRate;
    After(settings.LoadDelaySeconds, [filled, onLoaded = std::move(onLoaded)] {
        if (onLoaded)
            onLoaded(filled);
    });
}

void AdvertStandIn::Show(const std::string& networkName, AdvertShowEvents events) {
    if (card.Visible()) {
        if (events.Failed)
            events.Failed("another advert is on screen");
        return;
    }
    showing = std::move(events);
    card.Open(networkName, settings.CountdownSeconds);
    presenter.CardOpened(card);
    if (showing.Opened)
        showing.Opened();
}

void AdvertStandIn::Update(double deltaSeconds) {
    // Timers that fall due run after the list has been settled, since an action may add new timers.
    std::vector<std::function<void()>> due;
    for (auto it = timers.begin(); it != timers.end();) {
        it->SecondsLeft -= deltaSeconds;
        if (it->SecondsLeft <= 0) {
            due.push_back(std::move(it->Action));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due)
        action();

    if (!card.Visible())
        return;
    if (card.Advance(deltaSeconds) && showing.Rewarded)
        showing.Rewarded();
    presenter.CardUpdated(card);
    if (card.ClosePressed()) {
        card.Hide();
        presenter.CardClosed(card);
        // Moved out first, because a Closed handler may start the next show and so fill this field
        // again.
        AdvertShowEvents finished = std::move(showing);
        showing = {};
        if (finished.Closed)
            finished.Closed(card.RewardEarned());
    }
}

} // namespace Quillmere::Platform

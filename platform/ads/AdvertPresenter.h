#pragma once
// Shows the stand-in advert card; the window layer implements it, headless runs use the one below.

#include "platform/ads/AdvertCard.h"

namespace Quillmere::Platform {

class AdvertPresenter {
public:
    virtual ~AdvertPresenter() = default;
    virtual void CardOpened(AdvertCard& card) = 0;
    // Once per frame while the card is visible, after its countdown has advanced.
    virtual void CardUpdated(AdvertCard& card) = 0;
    virtual void CardClosed(const AdvertCard& card) = 0;
};

// Watches every advert to its end: presses close as soon as the countdown has run out.
class HeadlessAdvertPresenter final : public AdvertPresenter {
public:
    void CardOpened(AdvertCard&) override {}
    void CardUpdated(AdvertCard& card) override {
        if (card.RewardEarned())
            card.PressClose();
    }
    void CardClosed(const AdvertCard&) override {}
};

} // namespace Quillmere::Platform

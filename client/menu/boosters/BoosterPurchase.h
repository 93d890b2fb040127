#pragma once
// Buying boosters for coins, as a card's buy-and-play and the batch popup both do. A purchase the stored
// balance cannot pay is refused here without a message (the price shown already says what is missing);
// otherwise the request goes out, and only an OK reply takes the price off the balance, shows the balance in
// the header, adds the boosters to the card's stock and reports the coins spent, before the flow's own next
// step. A refused purchase shows the server error and changes nothing.

#include "client/menu/common/WhileAlive.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "client/transport/request/RequestSender.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quillmere::Menu {

class Booster;
class BoostersMenuManager;

struct BoosterPurchase {
    Booster* Card = nullptr;                // takes the boosters bought
    BoostersMenuManager* Manager = nullptr; // shows the new balance; may be null
    std::int32_t Price = 0;
    std::int32_t Count = 0;
    Services::AnalyticsManager::Items Item = Services::AnalyticsManager::Items::Booster;
    // The flow's next step once the boosters are in the stock; may be empty.
    std::function<void()> Then;

    bool Affordable() const;
    // Sends `request` unless the balance is short. The reply is dropped once `owner` is gone.
    template <Models::RequestRecord Request>
    void Send(const Engine::Component& owner, const Request& request) const;

private:
    void Refused() const;
    void Completed() const;
};

template <Models::RequestRecord Request>
void BoosterPurchase::Send(const Engine::Component& owner, const Request& request) const {
    if (!Affordable())
        return;
    Networking::RequestSender::Send(request,
        WhileAlive(owner, [purchase = *this](const std::shared_ptr<Models::ReplyOf<Request>>& res) {
            if (res->Result != decltype(res->Result)::OK)
                purchase.Refused();
            else
                purchase.Completed();
        }));
}

} // namespace Quillmere::Menu

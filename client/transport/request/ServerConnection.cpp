#include "client/transport/request/ServerConnection.h"

#include "client/common/ScreenId.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Olvenar::ClientSDK {
namespace {

namespace Models = Quillmere::Models;
using Quillmere::ScreenId;

std::optional<ScreenId> ActiveScreen() {
    const auto& screenName = Quillmere::Networking::ServerProxy::ActiveScreenName;
    return screenName ? Quillmere::ScreenIdFromName(screenName()) : std::nullopt;
}

bool IsPlayerBackRequest(const Models::Message& args) {
    return typeid(args) == typeid(Models::PlayerBackRequest);
}

} // namespace

ServerConnection::ServerConnection(std::string Host, std::uint16_t Port, RequestFeedback& feedback)
    : ServerProxy(std::move(Host), Port), feedback(feedback) {
    Republish(OnMatchStartEvent);
    Republish(OnMovePawnEvent);
    Republish(OnMovePawnEndedEvent);
    Republish(OnPlayerStatusUpdatedEvent);
    Republish(OnBoosterActivatedEvent);
    Republish(OnMatchEndEvent);
}

ServerConnection::RequestList& ServerConnection::Requests() {
    // Created on first use and never destroyed before the process ends, whichever connection object is alive.
    static RequestList requests;
    return requests;
}

const ServerConnection::RequestList& ServerConnection::UnFinishedRequests() {
    return Requests();
}

std::shared_ptr<UnFinishedRequest> ServerConnection::Record(const Models::Message& args, FailedCallback onFailed) {
    Quillmere::Log::Warning(std::string("ServerConnection >>> Sending this request:") + args.TypeName());
    if (ActiveScreen() == ScreenId::MainMenu)
        feedback.ShowLoading();
    auto entry = std::make_shared<UnFinishedRequest>();
    entry->Args = std::shared_ptr<const Models::Message>(args.Clone());
    entry->OnFailed = std::move(onFailed);
    Requests().push_back(entry);
    return entry;
}

bool ServerConnection::Accept(const std::shared_ptr<UnFinishedRequest>& entry, const Models::ResponseMessage* reply) {
    const Models::Message& args = *entry->Args;
    Quillmere::Log::Debug(std::string("ServerConnection >>> Successfully got response of this request:") +
                          args.TypeName());
    feedback.HideLoading();
    RemoveUnfinishedRequest(entry.get());

    if (!reply) {
        Quillmere::Log::Error(std::string("<<NULL:") + args.TypeName());
        return false;
    }
    switch (reply->RequestValidityState) {
    case Models::RequestValidityState::Invalid:
        // The match screen recovers on its own, and a refused player-back only means there is no match to
        // resume; whoever asked for it is told, so that it can stop waiting for that match.
        if (IsPlayerBackRequest(args)) {
            if (entry->OnFailed)
                entry->OnFailed();
            return false;
        }
        if (ActiveScreen() == ScreenId::Game)
            return false;
        feedback.ShowServerError();
        return false;
    case Models::RequestValidityState::Valid:
        return true;
    }
    // Any other value from the wire is neither success nor a refusal to report.
    return false;
}

Quillmere::Networking::FailureCallback ServerConnection::ErrorHandler(std::shared_ptr<UnFinishedRequest> entry) {
    return [this, entry = std::move(entry)](std::shared_ptr<Models::ErrorMessage> error) { HandleError(entry, error); };
}

void ServerConnection::HandleError(const std::shared_ptr<UnFinishedRequest>& entry,
    const std::shared_ptr<Models::ErrorMessage>& error) {
    if (ActiveScreen() != ScreenId::Game) {
        const std::string text = error && error->Message ? *error->Message : std::string();
        Quillmere::Log::Error(std::string("ServerConnection >>> Error occurred on this request:") +
                              entry->Args->TypeName() + " " + text);
        feedback.ShowServerError();
        if (entry->OnFailed)
            entry->OnFailed();
    }
    RemoveUnfinishedRequest(entry.get());
}

void ServerConnection::ReportWrongReplyType(const Models::ResponseMessage& reply, const std::type_info& expected) {
    Quillmere::Log::Error(std::string("ServerConnection >>> Reply of type ") + reply.TypeName() +
                          " cannot be handed to a caller expecting " +
                          Quillmere::Networking::ReplyTypeName(expected));
}

void ServerConnection::ExecuteUnFinishedRequestsAfterReconnect() {
    Quillmere::Log::Debug("UnFinishedRequests count: " + std::to_string(Requests().size()));
    // Each re-send appends a new entry; only the entries present now are walked, in the order first sent.
    const RequestList pending = Requests();
    for (const std::shared_ptr<UnFinishedRequest>& entry : pending)
        entry->SendAgain(*this);
    // NOTE: the re-sends are forgotten too, so a request lost a second time is not sent a third time.
    Requests().clear();
}

void ServerConnection::ClearUnfinishedRequests() {
    Requests().clear();
}

void ServerConnection::RemoveUnfinishedRequest(const UnFinishedRequest* unFinishedRequest) {
    RequestList& requests = Requests();
    const auto found = std::find_if(requests.begin(), requests.end(),
        [unFinishedRequest](const std::shared_ptr<UnFinishedRequest>& entry) { return entry.get() == unFinishedRequest; });
    if (found != requests.end())
        requests.erase(found);
}

} // namespace Olvenar::ClientSDK

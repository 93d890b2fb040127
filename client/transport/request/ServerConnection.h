#pragma once
// The object through which the whole client talks to the game server: it logs every request, shows the
// loading indicator on the main menu, turns a reply's validity into success or the server-error dialog, keeps
// every request until its reply arrives so that requests lost with a dropped connection can be sent again,
// and re-publishes the six match events.

#include "client/transport/IPeer.h"
#include "client/transport/Notification.h"
#include "client/transport/ServerProxy.h"
#include "client/transport/request/UnFinishedRequest.h"
#include "messages/Records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Olvenar::ClientSDK {

template <class T>
using ServerEventHandler = std::function<void(std::shared_ptr<const T> serverEvent)>;

// A multicast notification of one server event type; its handlers are ServerEventHandler<T>.
template <class T>
using ServerEventNotification = Quillmere::Networking::Notification<std::shared_ptr<const T>>;

class ServerConnection : public Quillmere::Networking::ServerProxy {
public:
    template <class TRes>
    using ResultCallback = std::function<void(std::shared_ptr<TRes>)>;
    using FailedCallback = std::function<void()>;
    using RequestList = std::vector<std::shared_ptr<UnFinishedRequest>>;

    ServerEventNotification<Quillmere::Models::MatchStartEvent> OnMatchStartEvent;
    ServerEventNotification<Quillmere::Models::OpponentMovePawnEvent> OnMovePawnEvent;
    ServerEventNotification<Quillmere::Models::OpponentMovePawnEndedEvent> OnMovePawnEndedEvent;
    ServerEventNotification<Quillmere::Models::PlayerStatusUpdatedEvent> OnPlayerStatusUpdatedEvent;
    ServerEventNotification<Quillmere::Models::BoosterActivatedEvent> OnBoosterActivatedEvent;
    ServerEventNotification<Quillmere::Models::MatchEndEvent> OnMatchEndEvent;

    // Subscribes to the six match events before any connect, so none can arrive unheard.
    ServerConnection(std::string Host, std::uint16_t Port);

    // Sends a request (main thread). OnResult gets a Valid reply; OnFailed runs when the server answers with an
    // error outside the match screen. Either may be empty.
    template <class TArgs, class TRes>
    void Send(const TArgs& args, ResultCallback<TRes> OnResult = nullptr, FailedCallback OnFailed = nullptr);

    // Sends every recorded request again, in the order first sent, then forgets them all (the re-sends too).
    void ExecuteUnFinishedRequestsAfterReconnect();
    static void ClearUnfinishedRequests();
    static void RemoveUnfinishedRequest(const UnFinishedRequest* unFinishedRequest);
    // One list for the whole process, shared by every connection object and outliving each of them.
    static const RequestList& UnFinishedRequests();

private:
    using Forwarder = std::function<void(std::shared_ptr<Quillmere::Models::ResponseMessage>)>;

    template <class TRes>
    static Forwarder MakeForwarder(ResultCallback<TRes> onResult);
    template <class T>
    void Republish(ServerEventNotification<T>& notification);

    // Logs, shows the loading indicator where it belongs and records the request.
    static std::shared_ptr<UnFinishedRequest> Record(const Quillmere::Models::Message& args, Forwarder onResult,
        FailedCallback onFailed);
    static void HandleReply(const std::shared_ptr<UnFinishedRequest>& entry,
        std::shared_ptr<Quillmere::Models::ResponseMessage> reply);
    static void HandleError(const std::shared_ptr<UnFinishedRequest>& entry,
        const std::shared_ptr<Quillmere::Models::ErrorMessage>& error);
    static void ReportWrongReplyType(const Quillmere::Models::ResponseMessage& reply, const std::type_info& expected);
    static RequestList& Requests();
};

template <class TRes>
ServerConnection::Forwarder ServerConnection::MakeForwarder(ResultCallback<TRes> onResult) {
    return [onResult = std::move(onResult)](std::shared_ptr<Quillmere::Models::ResponseMessage> reply) {
        if (!onResult)
            return;
        // A re-sent request is answered as a plain reply; the first caller still expects its own type.
        std::shared_ptr<TRes> typed = std::dynamic_pointer_cast<TRes>(reply);
        if (!typed) {
            ReportWrongReplyType(*reply, typeid(TRes));
            return;
        }
        onResult(std::move(typed));
    };
}

template <class TArgs, class TRes>
void ServerConnection::Send(const TArgs& args, ResultCallback<TRes> OnResult, FailedCallback OnFailed) {
    static_assert(std::is_base_of_v<Quillmere::Models::Message, TArgs>, "requests are wire records");
    static_assert(std::is_base_of_v<Quillmere::Models::ResponseMessage, TRes>, "replies derive from ResponseMessage");
    std::shared_ptr<UnFinishedRequest> entry = Record(args, MakeForwarder<TRes>(std::move(OnResult)), std::move(OnFailed));
    Request<TArgs, TRes>(
        args, [entry](std::shared_ptr<TRes> reply) { HandleReply(entry, std::move(reply)); },
        [entry](std::shared_ptr<Quillmere::Models::ErrorMessage> error) { HandleError(entry, error); });
}

template <class T>
void ServerConnection::Republish(ServerEventNotification<T>& notification) {
    Subscribe<T>([&notification](std::shared_ptr<const T> serverEvent) {
        if (notification.HasSubscribers())
            notification.Raise(std::move(serverEvent));
    });
}

} // namespace Olvenar::ClientSDK
